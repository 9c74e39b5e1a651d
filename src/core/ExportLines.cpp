#include "core/ExportLines.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{

// A reference list on one line: its line feeds become commas, everything
// else stays as it is.
void AppendJoined(std::string& out, std::string_view list)
{
    size_t start = 0;
    for (size_t feed; (feed = list.find('\n', start)) != std::string_view::npos; start = feed + 1)
    {
        out.append(list.substr(start, feed - start));
        out += ',';
    }
    out.append(list.substr(start));
}

// The See or See Also part: written when either language is chosen and the
// heading has either text, whichever of the two that is.
void AppendReferencePart(std::string& out, bool czChosen, bool enChosen, const RecordText& cz,
                         const RecordText& en, const std::string& word)
{
    if (!(czChosen || enChosen) || (cz.empty() && en.empty()))
        return;
    out += ';';
    out += word;
    if (czChosen)
    {
        AppendJoined(out, cz.View());
        if (enChosen && !en.empty())
            out += '/';
    }
    if (enChosen)
        AppendJoined(out, en.View());
}

// At least the length of a heading's export line and its line end, found
// from the lengths of its texts alone.
size_t LineSizeBound(const HeadingRecord& record, const FieldSelection& selection, const ExportWords& words)
{
    size_t size = 1;
    if (selection.CzLabel || selection.EnLabel)
        size += record.CzLabel.View().size() + 1 + record.EnLabel.View().size();
    if (selection.CzSee || selection.EnSee)
        size += 2 + words.See.size() + record.CzSee.View().size() + record.EnSee.View().size();
    if (selection.CzAlso || selection.EnAlso)
        size += 2 + words.Also.size() + record.CzAlso.View().size() + record.EnAlso.View().size();
    return size;
}

} // namespace

void AppendExportLine(std::string& out, const HeadingRecord& record, const FieldSelection& selection,
                      const ExportWords& words)
{
    if (selection.CzLabel)
    {
        out += record.CzLabel.View();
        if (selection.EnLabel && !record.EnLabel.empty())
        {
            out += '/';
            out += record.EnLabel.View();
        }
    }
    else if (selection.EnLabel)
        out += record.EnLabel.View();
    AppendReferencePart(out, selection.CzSee, selection.EnSee, record.CzSee, record.EnSee, words.See);
    AppendReferencePart(out, selection.CzAlso, selection.EnAlso, record.CzAlso, record.EnAlso, words.Also);
}

std::string ExportLine(const HeadingRecord& record, const FieldSelection& selection, const ExportWords& words)
{
    std::string line;
    AppendExportLine(line, record, selection, words);
    return line;
}

void ExportSubtree(std::string& out, const HeadingList& below, const FieldSelection& selection,
                   const ExportWords& words, const ExportFlush& flush)
{
    const auto written = [&selection](const HeadingRef& heading) {
        return selection.Depth == 0 || selection.Depth >= heading.Depth;
    };
    const size_t count = below.size();
    // In file order the later siblings of a heading are the later headings
    // with the same parent, so one backward pass tells which ones have any.
    // The same pass sizes the text: growing a text of many megabytes step
    // by step would cost more than this pass.
    std::vector<char> hasNext(count);
    std::vector<char> childSeen(count + 1); // by parent index + 1
    size_t size = 0;
    for (size_t i = count; i-- > 0;)
    {
        const auto slot = static_cast<size_t>(below[i].Parent + 1);
        hasNext[i] = childSeen[slot];
        childSeen[slot] = 1;
        if (written(below[i]))
            size += 4 * static_cast<size_t>(below[i].Depth) + LineSizeBound(*below[i].Record, selection, words);
    }
    if (!flush)
        out.reserve(out.size() + size);

    // prefix holds the continuations of the ancestors of the heading written
    // last, four characters per level.
    std::string prefix;
    for (size_t i = 0; i < count; ++i)
    {
        const HeadingRef& heading = below[i];
        if (!written(heading))
            continue;
        prefix.resize(4 * static_cast<size_t>(heading.Depth - 1), ' ');
        out += prefix;
        out += hasNext[i] ? "+-- " : "\\-- ";
        AppendExportLine(out, *heading.Record, selection, words);
        out += '\n';
        prefix += hasNext[i] ? "|   " : "    ";
        if (flush && out.size() >= FlushBytes)
            flush(out);
    }
    if (flush)
        flush(out);
}

std::string ExportSubtreeText(const HeadingRecord& start, const HeadingList& below,
                              const FieldSelection& selection, const ExportWords& words)
{
    std::string text;
    AppendExportLine(text, start, selection, words);
    text += '\n';
    ExportSubtree(text, below, selection, words);
    return text;
}

int32_t ReadDepthText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Past the range the value stops growing: a huge depth still means
    // "very deep", a huge negative one "none".
    constexpr int64_t beyond = int64_t{1} << 31;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), beyond);
    return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

void WriteSubtreeExport(std::ostream& out, const HeadingRecord& start, const HeadingList& below,
                        const FieldSelection& selection, const ExportWords& words)
{
    std::string text;
    AppendExportLine(text, start, selection, words);
    text += '\n';
    ExportSubtree(text, below, selection, words, [&out](std::string& piece) {
        out << piece;
        piece.clear();
    });
}
