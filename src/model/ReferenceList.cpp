#include "model/ReferenceList.h"

#include <algorithm>
#include <cwchar>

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

int CompareLinesFoldingAscii(const wxString& a, const wxString& b)
{
    auto fold = [](wxUniChar c) -> unsigned long {
        unsigned long v = c.GetValue();
        return (v >= 'A' && v <= 'Z') ? v + ('a' - 'A') : v;
    };
    const size_t n = std::min(a.length(), b.length());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned long ca = fold(a[i]);
        unsigned long cb = fold(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.length() == b.length())
        return 0;
    return a.length() < b.length() ? -1 : 1;
}

void SortLines(wxString& text)
{
    if (text.empty())
        return;
    std::vector<wxString> lines = SplitReferenceLines(text);
    std::sort(lines.begin(), lines.end(), [](const wxString& a, const wxString& b) {
        return CompareLinesFoldingAscii(a, b) < 0;
    });
    text = JoinLines(lines);
}

bool MatchesPattern(const wxString& text, const wxString& pattern)
{
    // Runs once per heading in every walk: no allocation here.
    const wxChar* p = pattern.wc_str();
    const size_t n = pattern.length();
    for (size_t i = 0; i < n; ++i)
        if (p[i] == '*' || p[i] == '?')
            return text.Matches(pattern);
    return text.length() == n && std::wmemcmp(text.wc_str(), p, n) == 0;
}

bool ListContains(const wxString& list, const wxString& pattern)
{
    for (const wxString& line : SplitReferenceLines(list))
        if (MatchesPattern(line, pattern))
            return true;
    return false;
}
