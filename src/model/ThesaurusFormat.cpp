#include "model/ThesaurusFormat.h"

#include "model/ReferenceList.h"

DepthSplit SplitDepth(std::wstring_view line)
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

std::unique_ptr<ItemData> ParseRecord(std::wstring_view rest)
{
    auto record = std::make_unique<ItemData>();
    size_t start = 0;
    while (start <= rest.size())
    {
        size_t end = rest.find('^', start);
        if (end == std::wstring_view::npos)
            end = rest.size();
        if (end > start)
        {
            const wchar_t tag = rest[start];
            const wxString value(rest.data() + start + 1, end - start - 1);
            switch (tag)
            {
                case '_': record->CzLabel = value; break;
                case 'c': record->EnLabel = value; break;
                case 'a': AppendLine(record->CzSee, value); break;
                case 'b': AppendLine(record->CzAlso, value); break;
                case 'd': AppendLine(record->EnSee, value); break;
                case 'e': AppendLine(record->EnAlso, value); break;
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
    const wxString trimmed = TrimBlanksAroundBreaks(value);
    for (wxChar c : trimmed)
    {
        if (c == '\n')
        {
            line += '^';
            line += tag;
        }
        else
            line += c;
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
    lines.reserve(text.size() / 64 + 1);
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i)
    {
        const wchar_t c = text[i];
        if (c == '\n' || c == '\r')
        {
            lines.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(text.substr(start));
    return lines;
}

wxString DepthPrefix(int level)
{
    wxString prefix;
    prefix.reserve(2 * level);
    for (int i = 0; i < level; ++i)
        prefix += "^.";
    return prefix;
}
