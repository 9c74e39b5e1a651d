/*
 * Turns the lines of a thesaurus file into one flat list of headings and cuts subtrees out of such
 * a list. Reading goes from bytes to decoded text to PlaceHeadings, which reports to a ListSink;
 * the sink appends a record, its reference and its line number together, so the three stay in
 * step. The subtree code relies on each heading standing before its descendants.
 */
#include "core/HeadingList.h"

#include "core/FileBytes.h"
#include "core/HeadingPlacement.h"

#include <algorithm>

std::string_view ParentLabel(const HeadingList& list, size_t index, std::string_view startLabel)
{
    const int32_t parent = list[index].Parent;
    return parent < 0 ? startLabel : list[static_cast<size_t>(parent)].Record->CzLabel.View();
}

HeadingList SubtreeOf(const HeadingList& list, size_t index)
{
    HeadingList subtree;
    const int32_t base = static_cast<int32_t>(index) + 1;
    const int32_t depth = list[index].Depth;
    // Descendants follow their ancestor directly, so the first heading no deeper than list[index]
    // ends the subtree.
    for (size_t i = index + 1; i < list.size() && list[i].Depth > depth; ++i)
    {
        const HeadingRef& ref = list[i];
        // With index 4, base is 5: a child has Parent 4 and gets -1, while a grandchild with
        // Parent 6 gets 1.
        subtree.push_back({ref.Record, ref.Parent == base - 1 ? -1 : ref.Parent - base, ref.Depth - depth});
    }
    return subtree;
}

namespace
{

class ListSink
{
public:
    explicit ListSink(ThesaurusHeadings& out) : out(out) {}

    int32_t Place(int32_t parent, std::string_view rest, uint32_t line)
    {
        out.Records.push_back(ParseRecord(rest));
        const int32_t depth = parent < 0 ? 1 : out.Headings[static_cast<size_t>(parent)].Depth + 1;
        // The pointer stays good as records are added, because a deque does not move its elements
        // when it grows at the end; a vector would.
        out.Headings.push_back({&out.Records.back(), parent, depth});
        out.HeadingLines.push_back(line);
        return static_cast<int32_t>(out.Headings.size() - 1);
    }
    void Skip(std::string_view, uint32_t line) { out.SkippedLines.push_back(line); }

private:
    ThesaurusHeadings& out;
};

} // namespace

// Appends to out without clearing it, so a reused one keeps its old headings and adds to its old
// counts.
void ParseHeadings(const std::vector<std::string_view>& lines, ThesaurusHeadings& out)
{
    ListSink sink(out);
    uint32_t cursor = 0;
    out.Headings.reserve(lines.size());
    out.HeadingLines.reserve(lines.size());
    PlaceHeadings(lines, cursor, int32_t{-1}, 0, sink);
    for (const std::string_view line : lines)
        out.ForeignLines += IsHeadingLine(line) ? 0 : 1;
}

namespace
{

// Counts the lines that are no heading lines as the walk first reaches them.
class CountingLineSource
{
public:
    CountingLineSource(std::string_view text, uint32_t& foreign) : lines(text), foreign(foreign) {}
    bool Get(uint32_t index, std::string_view& line)
    {
        if (!lines.Get(index, line))
            return false;
        // Asking for the same line again in a row does not count it twice; going back to an
        // earlier line would.
        if (index != counted)
        {
            counted = index;
            foreign += IsHeadingLine(line) ? 0 : 1;
        }
        return true;
    }

private:
    ReadLineSource lines;
    uint32_t& foreign;
    uint32_t counted = UINT32_MAX;
};

} // namespace

void ParseHeadings(std::string_view text, ThesaurusHeadings& out)
{
    // Line feeds count the lines of most files exactly; one pass over the
    // text costs less than growing the lists.
    const auto lineFeeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    out.Headings.reserve(lineFeeds + 1);
    out.HeadingLines.reserve(lineFeeds + 1);
    ListSink sink(out);
    CountingLineSource lines(text, out.ForeignLines);
    uint32_t cursor = 0;
    PlaceHeadings(lines, cursor, int32_t{-1}, 0, sink);
}

bool ReadThesaurusHeadings(const wxString& fileName, ThesaurusHeadings& out, wxString& reason)
{
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes, reason))
        return false;
    const DecodedText decoded = DecodeFileBytes(std::move(bytes));
    out.Format = decoded.Format;
    ParseHeadings(std::string_view(decoded.Utf8), out);
    return true;
}

bool ReadThesaurusHeadings(const wxString& fileName, ThesaurusHeadings& out)
{
    wxString reason;
    return ReadThesaurusHeadings(fileName, out, reason);
}
