#include "core/Comparison.h"

#include "core/LabelTable.h"
#include "core/RecordText.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

namespace
{

struct ReferenceListKind
{
    RecordText HeadingRecord::*List;
    const char* AddedMarker; // in "+ %s (%s)" lines
    const char* LineMarker;  // in "  +%s %s" and "  -%s %s" lines, four wide so that the lists line up
};

const ReferenceListKind ReferenceLists[] = {
    {&HeadingRecord::CzSee, " viz", "viz "},
    {&HeadingRecord::CzAlso, " tez", "tez "},
    {&HeadingRecord::EnSee, " see", "see "},
    {&HeadingRecord::EnAlso, " also", "also"},
};

using LineSet = std::unordered_set<std::string_view>;

std::string Concat(std::initializer_list<std::string_view> parts)
{
    size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

class Comparer
{
public:
    Comparer(const HeadingList& tree, const ThesaurusHeadings& other)
        : tree(tree), other(other), state(tree.size(), InMap), listPos(tree.size(), -1)
    {
    }

    ComparisonReport Run()
    {
        BuildLabelMap();
        for (size_t i = 0; i < other.Headings.size(); ++i)
            CompareHeading(i);
        ComparisonReport report;
        report.Lines = PlaceMissing();
        report.SkippedLines = other.SkippedLines;
        return report;
    }

private:
    enum State : uint8_t
    {
        InMap,    // no line of the file has claimed it yet
        Shadowed, // a later tree heading has its label: it takes no part
        Claimed,  // paired with a heading of the file
    };

    std::string_view Label(uint32_t number) const { return tree[number - 1].Record->CzLabel.View(); }

    // Later headings in tree order replace earlier ones with the same label:
    // each label is held by one heading (its index + 1).
    void BuildLabelMap()
    {
        // Room for twice the headings: under half full, a lookup, found or
        // not, reads few slots.
        labels.Reserve(2 * tree.size());
        for (size_t i = 0; i < tree.size(); ++i)
        {
            const std::string_view label = tree[i].Record->CzLabel.View();
            const uint32_t hash = LabelTable::Hash(label);
            uint32_t replaced = 0;
            labels.ForEach(hash, [&](uint32_t number) {
                if (Label(number) != label)
                    return true;
                replaced = number;
                return false;
            });
            if (replaced != 0)
            {
                labels.Erase(hash, replaced);
                state[replaced - 1] = Shadowed;
            }
            labels.Insert(hash, static_cast<uint32_t>(i + 1));
        }
    }

    // The tree heading that holds the label, or -1.
    int32_t Find(std::string_view label) const
    {
        return static_cast<int32_t>(CarriersOf(labels, label, [&](uint32_t number) { return Label(number); }).First) - 1;
    }

    void CompareHeading(size_t index)
    {
        const HeadingRecord& file = *other.Headings[index].Record;
        const std::string_view fileParent = ParentLabel(other.Headings, index);
        const int32_t found = Find(file.CzLabel.View());
        if (found < 0 || state[static_cast<size_t>(found)] != InMap)
        {
            ReportAdded(file, fileParent);
            return;
        }
        const auto t = static_cast<size_t>(found);
        const std::string_view treeParent = ParentLabel(tree, t);
        if (treeParent != fileParent)
        {
            lines.push_back({Concat({"@ ", file.CzLabel.View(), " (", treeParent, " -> ", fileParent, ")"}),
                             found});
            ReportDifferences(file, t);
        }
        else
        {
            // The header heads this heading's lines, but only when there are any.
            const size_t header = lines.size();
            ReportDifferences(file, t);
            if (lines.size() > header)
                lines.insert(lines.begin() + static_cast<ptrdiff_t>(header),
                             {Concat({"* ", file.CzLabel.View()}), found});
        }
        listPos[t] = static_cast<int32_t>(lines.size());
        state[t] = Claimed;
    }

    void ReportAdded(const HeadingRecord& file, std::string_view fileParent)
    {
        std::string text = Concat({"+ ", file.CzLabel.View(), " (", fileParent, ")"});
        for (const ReferenceListKind& kind : ReferenceLists)
        {
            bool first = true;
            ForEachLineUtf8((file.*kind.List).View(), [&](std::string_view line) {
                if (first)
                    text.append(kind.AddedMarker).append(": ");
                else
                    text += ", ";
                text += line;
                first = false;
            });
        }
        lines.push_back({std::move(text), -1});
    }

    void ReportDifferences(const HeadingRecord& file, size_t t)
    {
        const HeadingRecord& treeRecord = *tree[t].Record;
        const auto heading = static_cast<int32_t>(t);
        if (file.EnLabel.View() != treeRecord.EnLabel.View())
            lines.push_back({Concat({"  *eng  ", treeRecord.EnLabel.View(), " -> ", file.EnLabel.View()}), heading});
        for (const ReferenceListKind& kind : ReferenceLists)
        {
            const std::string_view fileList = (file.*kind.List).View();
            const std::string_view treeList = (treeRecord.*kind.List).View();
            if (fileList == treeList)
                continue; // the same text: the same set of lines
            const std::vector<std::string_view> fileLines = SplitLinesUtf8(fileList);
            const std::vector<std::string_view> treeLines = SplitLinesUtf8(treeList);
            const LineSet fileSet(fileLines.begin(), fileLines.end());
            const LineSet treeSet(treeLines.begin(), treeLines.end());
            ReportLinesMissing(fileLines, treeSet, "  +", kind.LineMarker, heading);
            ReportLinesMissing(treeLines, fileSet, "  -", kind.LineMarker, heading);
        }
    }

    // Each line of `from` that `in` lacks, once, in the order of `from`.
    void ReportLinesMissing(const std::vector<std::string_view>& from, const LineSet& in, std::string_view sign,
                            std::string_view marker, int32_t heading)
    {
        LineSet reported;
        for (std::string_view line : from)
            if (!in.count(line) && reported.insert(line).second)
                lines.push_back({Concat({sign, marker, " ", line}), heading});
    }

    // Inserts a "- %s (%s)" line for each tree heading that no line of the
    // file claimed, after the lines of its anchor.
    std::vector<ComparisonLine> PlaceMissing()
    {
        // The anchor walk of every heading at once, in tree order: a heading
        // without a position takes that of its previous sibling, failing that
        // of its parent, both of which come before it.
        std::vector<int32_t> anchor(tree.size(), -1);
        std::vector<int32_t> lastChild(tree.size() + 1, -1); // by parent index + 1
        struct Missing
        {
            int32_t Anchor;
            int32_t Heading;
        };
        std::vector<Missing> missing;
        for (size_t i = 0; i < tree.size(); ++i)
        {
            const int32_t parent = tree[i].Parent;
            int32_t& previous = lastChild[static_cast<size_t>(parent + 1)];
            if (listPos[i] != -1)
                anchor[i] = listPos[i];
            else if (previous != -1)
                anchor[i] = anchor[static_cast<size_t>(previous)];
            else if (parent != -1)
                anchor[i] = anchor[static_cast<size_t>(parent)];
            previous = static_cast<int32_t>(i);
            if (state[i] == InMap)
                missing.push_back({anchor[i], static_cast<int32_t>(i)});
        }
        // Equal anchors keep tree order; no anchor (-1) goes first.
        std::stable_sort(missing.begin(), missing.end(),
                         [](const Missing& a, const Missing& b) { return a.Anchor < b.Anchor; });

        std::vector<ComparisonLine> report;
        report.reserve(lines.size() + missing.size());
        size_t next = 0;
        for (size_t j = 0; j <= lines.size(); ++j)
        {
            for (; next < missing.size() && missing[next].Anchor <= static_cast<int32_t>(j); ++next)
            {
                const auto t = static_cast<size_t>(missing[next].Heading);
                report.push_back({Concat({"- ", tree[t].Record->CzLabel.View(), " (", ParentLabel(tree, t), ")"}),
                                  missing[next].Heading});
            }
            if (j < lines.size())
                report.push_back(std::move(lines[j]));
        }
        return report;
    }

    const HeadingList& tree;
    const ThesaurusHeadings& other;
    LabelTable labels;
    std::vector<State> state;
    std::vector<int32_t> listPos; // report lines written when the heading's own lines were done
    std::vector<ComparisonLine> lines;
};

} // namespace

ComparisonReport CompareHeadings(const HeadingList& tree, const ThesaurusHeadings& other)
{
    return Comparer(tree, other).Run();
}
