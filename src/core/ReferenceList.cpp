/*
 * Splits, extends, sorts and searches reference lists, and turns typed text into what such a list
 * can hold. Splitting goes through SplitLinesUtf8 throughout, so empty lines are neither returned,
 * matched nor kept by a sort. Lines are joined by the std::string form of AppendLine, which the
 * RecordText form and SortLines both call.
 */
#include "core/ReferenceList.h"

#include <algorithm>

std::vector<wxString> SplitReferenceLines(const RecordText& list)
{
    std::vector<wxString> lines;
    for (std::string_view line : SplitLinesUtf8(list.View()))
        lines.push_back(wxString::FromUTF8(line.data(), line.size()));
    return lines;
}

void AppendLine(std::string& list, std::string_view utf8Text)
{
    if (!list.empty())
        list += '\n';
    list.append(utf8Text);
}

void AppendLine(RecordText& list, std::string_view utf8Text)
{
    std::string joined(list.View());
    AppendLine(joined, utf8Text);
    list = RecordText::FromUtf8(joined);
}

void SortLines(RecordText& text, FileEncoding encoding)
{
    if (text.empty())
        return;
    // The lines are views into text, so the sorted copy is completed before text is replaced.
    std::vector<std::string_view> lines = SplitLinesUtf8(text.View());
    std::sort(lines.begin(), lines.end(),
              [encoding](std::string_view a, std::string_view b) { return CompareInFileOrder(a, b, encoding, true) < 0; });
    std::string sorted;
    sorted.reserve(text.View().size());
    for (std::string_view line : lines)
        AppendLine(sorted, line);
    text = RecordText::FromUtf8(sorted);
}

bool ListContains(const RecordText& list, const RecordText& pattern)
{
    for (std::string_view line : SplitLinesUtf8(list.View()))
        if (WildcardMatchUtf8(line, pattern.View()))
            return true;
    return false;
}

wxString StorableReferenceText(const wxString& text, long& caret, bool& droppedCarets)
{
    // The file format holds neither "^" nor a line break inside a reference:
    // carets go, and pasted CR LF or CR line ends become the panel's "\n".
    wxString storable;
    storable.reserve(text.length());
    // i counts in the text as given while caret moves, so the test needs the caret's first value:
    // in "a^b" with the caret at 2, the "^" at 1 takes it to 1.
    const long oldCaret = caret;
    droppedCarets = false;
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        const bool crBeforeLf = c == '\r' && i + 1 < text.length() && text[i + 1] == '\n';
        if (c == '^' || crBeforeLf)
        {
            droppedCarets = droppedCarets || c == '^';
            if (static_cast<long>(i) < oldCaret)
                --caret;
            continue;
        }
        // A lone CR is replaced one for one, so the caret stays.
        storable += c == '\r' ? wxUniChar('\n') : c;
    }
    return storable;
}
