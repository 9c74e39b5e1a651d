/*
 * Converts between the lines of the file and ItemData records. For reading, SplitFileLines cuts
 * the text into lines, SplitDepth counts a line's level and ParseRecord fills a record from what
 * remains; for writing, DepthPrefix and SerializeRecord give the two halves of a line. The split
 * functions return views into the caller's text, which must outlive them, while a record holds
 * copies.
 */
#include "model/ThesaurusFormat.h"

#include "model/ReferenceList.h"

DepthSplit SplitDepth(std::wstring_view line)
{
    DepthSplit split;
    size_t n = 0;
    while (2 * n + 1 < line.size() && line[2 * n] == '^' && line[2 * n + 1] == '.')
        ++n;
    split.Depth = static_cast<int>(n);
    // For "^.^._Pes" written with its field mark, "^.^.^_Pes", n is 2 and the "^" at index 4 is
    // passed over, leaving "_Pes". That character is not checked. A line that ends with its prefix
    // leaves Rest empty.
    if (2 * n + 1 < line.size())
        split.Rest = line.substr(2 * n + 1);
    return split;
}

std::unique_ptr<ItemData> ParseRecord(std::wstring_view rest)
{
    auto record = std::make_unique<ItemData>();
    // Values are copied straight from the line, without temporaries: this
    // runs once per heading of the file.
    auto appendReference = [](wxString& list, const wchar_t* value, size_t length) {
        if (!list.empty())
            list += '\n';
        list.append(value, length);
    };
    size_t start = 0;
    // Each piece between two "^" is a tag and its value: "_Pes^aVlk^aLev" sets CzLabel to "Pes"
    // and CzSee to "Vlk" and "Lev" on two lines. A repeated label tag replaces the earlier value,
    // and unknown tags are dropped. The last piece ends at rest.size(), which moves start past it
    // and ends the loop.
    while (start <= rest.size())
    {
        size_t end = rest.find('^', start);
        if (end == std::wstring_view::npos)
            end = rest.size();
        // An empty piece, as between two adjacent "^", has no tag to read.
        if (end > start)
        {
            const wchar_t* value = rest.data() + start + 1;
            const size_t length = end - start - 1;
            switch (rest[start])
            {
                case '_': record->CzLabel.assign(value, length); break;
                case 'c': record->EnLabel.assign(value, length); break;
                case 'a': appendReference(record->CzSee, value, length); break;
                case 'b': appendReference(record->CzAlso, value, length); break;
                case 'd': appendReference(record->EnSee, value, length); break;
                case 'e': appendReference(record->EnAlso, value, length); break;
                default: break;
            }
        }
        start = end + 1;
    }
    return record;
}

namespace
{

// Blanks next to line breaks inside a reference list are not kept.
wxString TrimBlanksAroundBreaks(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    const wxChar* p = text.wc_str();
    size_t i = 0;
    while (i < n)
    {
        if (p[i] == ' ')
        {
            size_t j = i;
            while (j < n && p[j] == ' ')
                ++j;
            // The line feed itself is left for the next round. "a  \n b c" becomes "a\nb c":
            // blanks inside a line stay, as do those at the very start and end of the text.
            if (j < n && p[j] == '\n')
            {
                i = j; // blanks before a line feed go
                continue;
            }
            out.append(p + i, j - i);
            i = j;
        }
        else if (p[i] == '\n')
        {
            out += '\n';
            ++i;
            while (i < n && p[i] == ' ')
                ++i; // blanks after a line feed go too
        }
        else
        {
            out += p[i];
            ++i;
        }
    }
    return out;
}

// An empty value writes no field at all. A list "x\ny" with the tag a becomes "^ax^ay", which
// ParseRecord joins again with a line feed.
void AppendField(wxString& line, wxChar tag, const wxString& value, bool isList)
{
    if (value.empty())
        return;
    line += '^';
    line += tag;
    if (!isList || value.find('\n') == wxString::npos)
    {
        line += value;
        return;
    }
    // Each further reference becomes a field of its own.
    const wxString trimmed = TrimBlanksAroundBreaks(value);
    const wxChar* p = trimmed.wc_str();
    const size_t n = trimmed.length();
    size_t start = 0;
    // The extra round at i == n writes the last line, which no line feed ends.
    for (size_t i = 0; i <= n; ++i)
    {
        if (i < n && p[i] != '\n')
            continue;
        // The first line's tag is already written above; start is 0 only for that line.
        if (start > 0)
        {
            line += '^';
            line += tag;
        }
        line.append(p + start, i - start);
        start = i + 1;
    }
}

} // namespace

wxString SerializeRecord(const ItemData& record)
{
    wxString line;
    AppendField(line, '_', record.CzLabel, false);
    AppendField(line, 'a', record.CzSee, true);
    AppendField(line, 'b', record.CzAlso, true);
    AppendField(line, 'c', record.EnLabel, false);
    AppendField(line, 'd', record.EnSee, true);
    AppendField(line, 'e', record.EnAlso, true);
    return line;
}

std::vector<std::wstring_view> SplitFileLines(std::wstring_view text)
{
    std::vector<std::wstring_view> lines;
    // Only a first guess at the number of lines; the vector grows when there are more.
    lines.reserve(text.size() / 64 + 1);
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i)
    {
        const wchar_t c = text[i];
        if (c == '\n' || c == '\r')
        {
            lines.push_back(text.substr(start, i - start));
            // CR LF is taken as one end, or "a\r\nb" would gain an empty line in the middle. Empty
            // lines proper are kept: "a\n\nb" gives three.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(text.substr(start));
    return lines;
}

// Level 2 gives "^.^.", which SplitDepth counts back as 2; level 0 gives an empty prefix.
wxString DepthPrefix(int level)
{
    wxString prefix;
    prefix.reserve(2 * level);
    for (int i = 0; i < level; ++i)
        prefix += "^.";
    return prefix;
}
