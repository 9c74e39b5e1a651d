#include "model/ReferenceList.h"

#include <algorithm>

std::vector<wxString> SplitReferenceLines(const wxString& list)
{
    std::vector<wxString> lines;
    const wxChar* p = list.wc_str();
    const size_t n = list.length();
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i)
    {
        if (i == n || p[i] == '\n' || p[i] == '\r')
        {
            if (i > start)
                lines.emplace_back(p + start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

void AppendLine(wxString& list, const wxString& text)
{
    if (!list.empty())
        list += '\n';
    list += text;
}

wxString JoinLines(const std::vector<wxString>& lines)
{
    wxString text;
    for (const wxString& line : lines)
        AppendLine(text, line);
    return text;
}

void AppendLine(RecordText& list, std::string_view utf8Text)
{
    std::string& bytes = list.Utf8();
    if (!bytes.empty())
        bytes += '\n';
    bytes.append(utf8Text);
}

int CompareLinesFoldingAscii(std::string_view a, std::string_view b)
{
    auto fold = [](char c) -> unsigned char {
        const auto v = static_cast<unsigned char>(c);
        return (v >= 'A' && v <= 'Z') ? static_cast<unsigned char>(v + ('a' - 'A')) : v;
    };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char ca = fold(a[i]);
        const unsigned char cb = fold(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void SortLines(RecordText& text)
{
    if (text.empty())
        return;
    std::vector<std::string_view> lines = SplitLinesUtf8(text.View());
    std::sort(lines.begin(), lines.end(),
              [](std::string_view a, std::string_view b) { return CompareLinesFoldingAscii(a, b) < 0; });
    std::string sorted;
    sorted.reserve(text.Utf8().size());
    for (std::string_view line : lines)
    {
        if (!sorted.empty())
            sorted += '\n';
        sorted.append(line);
    }
    text.Utf8() = std::move(sorted);
}

bool ListContains(const RecordText& list, const RecordText& pattern)
{
    for (std::string_view line : SplitLinesUtf8(list.View()))
        if (WildcardMatchUtf8(line, pattern.View()))
            return true;
    return false;
}
