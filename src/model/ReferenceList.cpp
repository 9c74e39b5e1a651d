/*
 * Reference lists are handled as UTF-8 bytes: split into views, compared or matched line by line,
 * and joined again with single line feeds. The views point into the list's own bytes, so the list
 * must stay unchanged while they are in use.
 */
#include "model/ReferenceList.h"

#include <algorithm>

std::vector<wxString> SplitReferenceLines(const RecordText& list)
{
    std::vector<wxString> lines;
    for (std::string_view line : SplitLinesUtf8(list.View()))
        lines.push_back(wxString::FromUTF8(line.data(), line.size()));
    return lines;
}

void AppendLine(RecordText& list, std::string_view utf8Text)
{
    std::string& bytes = list.Utf8();
    if (!bytes.empty())
        bytes += '\n';
    bytes.append(utf8Text);
}

// Bytes compare as unsigned, so non-ASCII text sorts after ASCII. "B" (66) folds to 98 and falls
// between "a" (97) and "c" (99). When one line is the start of the other, the shorter comes first.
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
    // Built apart, because the sorted views still point into text; it is replaced only when the
    // last line is copied.
    RecordText sorted;
    for (std::string_view line : lines)
        AppendLine(sorted, line);
    text = std::move(sorted);
}

bool ListContains(const RecordText& list, const RecordText& pattern)
{
    for (std::string_view line : SplitLinesUtf8(list.View()))
        if (WildcardMatchUtf8(line, pattern.View()))
            return true;
    return false;
}
