#include "core/ThesaurusFormat.h"

#include "core/HugePages.h"
#include "core/ReferenceList.h"

#include <cstring>

DepthSplit SplitDepth(std::string_view line)
{
    DepthSplit split;
    size_t n = 0;
    while (2 * n + 1 < line.size() && line[2 * n] == '^' && line[2 * n + 1] == '.')
        ++n;
    split.Depth = static_cast<int>(n);
    if (2 * n + 1 < line.size())
        split.Rest = line.substr(2 * n + 1);
    return split;
}

bool IsHeadingLine(std::string_view line)
{
    const DepthSplit split = SplitDepth(line);
    const size_t tag = 2 * static_cast<size_t>(split.Depth) + 1;
    return tag < line.size() && line[tag - 1] == '^' && std::string_view("_abcde").find(line[tag]) != std::string_view::npos;
}

namespace
{

// One field's text while a line is read: the value itself while it is one
// piece, joined into a buffer once a reference list has several.
class FieldValue
{
public:
    explicit FieldValue(std::string& buffer) : buffer(buffer) {}

    void Set(std::string_view value)
    {
        text = value;
        joined = false;
    }
    // As AppendLine: a single "\n" first unless the list is empty.
    void Append(std::string_view value)
    {
        if (text.empty())
        {
            Set(value);
            return;
        }
        if (!joined)
        {
            buffer.assign(text);
            joined = true;
        }
        buffer += '\n';
        buffer.append(value);
        text = buffer;
    }
    RecordText Store() const { return RecordText::FromUtf8(text); }

private:
    std::string& buffer;
    std::string_view text;
    bool joined = false;
};

} // namespace

HeadingRecord ParseRecord(std::string_view rest)
{
    // Values are taken straight from the line and each text is stored once:
    // this runs once per heading. The buffers keep their room from line to
    // line.
    static thread_local std::string buffers[6];
    FieldValue czLabel(buffers[0]), czSee(buffers[1]), czAlso(buffers[2]), enLabel(buffers[3]), enSee(buffers[4]),
        enAlso(buffers[5]);
    size_t start = 0;
    while (start <= rest.size())
    {
        size_t end = rest.find('^', start);
        if (end == std::string_view::npos)
            end = rest.size();
        if (end > start)
        {
            const std::string_view value = rest.substr(start + 1, end - start - 1);
            switch (rest[start])
            {
                case '_': czLabel.Set(value); break;
                case 'c': enLabel.Set(value); break;
                case 'a': czSee.Append(value); break;
                case 'b': czAlso.Append(value); break;
                case 'd': enSee.Append(value); break;
                case 'e': enAlso.Append(value); break;
                default: break;
            }
        }
        start = end + 1;
    }
    HeadingRecord record;
    record.CzLabel = czLabel.Store();
    record.CzSee = czSee.Store();
    record.CzAlso = czAlso.Store();
    record.EnLabel = enLabel.Store();
    record.EnSee = enSee.Store();
    record.EnAlso = enAlso.Store();
    return record;
}

namespace
{

// Blanks next to line breaks inside a reference list are not kept.
std::string TrimBlanksAroundBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        if (text[i] == ' ')
        {
            size_t j = i;
            while (j < n && text[j] == ' ')
                ++j;
            if (j >= n || text[j] != '\n')
                out.append(text.substr(i, j - i)); // blanks before a line feed go
            i = j;
        }
        else if (text[i] == '\n')
        {
            out += '\n';
            ++i;
            while (i < n && text[i] == ' ')
                ++i; // blanks after a line feed go too
        }
        else
            out += text[i++];
    }
    return out;
}

void AppendField(std::string& line, char tag, const RecordText& value, bool isList)
{
    if (value.empty())
        return;
    line += '^';
    line += tag;
    if (!isList || value.View().find_first_of("\r\n") == std::string_view::npos)
    {
        line += value.View();
        return;
    }
    // Each further reference becomes a field of its own. A CR, which only
    // pasting can bring in, ends a reference as a line feed does, so that the
    // file never holds one inside a line.
    std::string breaks(value.View());
    size_t out = 0;
    for (size_t i = 0; i < breaks.size(); ++i)
    {
        if (breaks[i] == '\r' && i + 1 < breaks.size() && breaks[i + 1] == '\n')
            continue;
        breaks[out++] = breaks[i] == '\r' ? '\n' : breaks[i];
    }
    breaks.resize(out);
    const std::string trimmed = TrimBlanksAroundBreaks(breaks);
    size_t start = 0;
    for (size_t i = 0; i <= trimmed.size(); ++i)
    {
        if (i < trimmed.size() && trimmed[i] != '\n')
            continue;
        if (start > 0)
        {
            line += '^';
            line += tag;
        }
        line.append(trimmed, start, i - start);
        start = i + 1;
    }
}

} // namespace

void AppendSerializedRecord(std::string& line, const HeadingRecord& record)
{
    AppendField(line, '_', record.CzLabel, false);
    AppendField(line, 'a', record.CzSee, true);
    AppendField(line, 'b', record.CzAlso, true);
    AppendField(line, 'c', record.EnLabel, false);
    AppendField(line, 'd', record.EnSee, true);
    AppendField(line, 'e', record.EnAlso, true);
}

RecordText SerializeRecord(const HeadingRecord& record)
{
    std::string line;
    AppendSerializedRecord(line, record);
    return RecordText::FromUtf8(line);
}

bool FileLineReader::Next(std::string_view& line)
{
    if (position >= text.size())
        return false;
    // memchr finds the line feeds fast; a CR before the next one is either
    // the CR of a CR LF or a line end of its own.
    if (nextLf == std::string_view::npos || nextLf < position)
    {
        const auto* lf =
            static_cast<const char*>(std::memchr(text.data() + position, '\n', text.size() - position));
        nextLf = lf ? static_cast<size_t>(lf - text.data()) : text.size();
    }
    const auto* cr = static_cast<const char*>(std::memchr(text.data() + position, '\r', nextLf - position));
    const size_t stop = cr ? static_cast<size_t>(cr - text.data()) : nextLf;
    line = text.substr(position, stop - position);
    position = stop + 1;
    if (cr && position == nextLf)
        ++position; // CR LF ends one line
    return true;
}

std::vector<std::string_view> SplitFileLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ReserveInHugePages(lines, text.size() / 64 + 1);
    FileLineReader reader(text);
    for (std::string_view line; reader.Next(line);)
        lines.push_back(line);
    return lines;
}
