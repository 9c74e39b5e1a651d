/*
 * Moves heading texts between wxString and the UTF-8 bytes held in the record arena, and splits,
 * prints and matches such bytes without converting them. Assign encodes and stores; both forms of
 * ToWx decode what View returns, the first by calling the second on a new string.
 */
#include "core/RecordText.h"

#include <ostream>

wxString RecordText::ToWx() const
{
    wxString text;
    ToWx(text);
    return text;
}

// Overwrites the handle without releasing it, so it must be 0 on entry: the constructor starts
// from 0 and operator= calls clear() first.
void RecordText::Assign(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    handle = RecordArena::StoreText({utf8.data(), utf8.length()});
}

void RecordText::ToWx(wxString& text) const
{
    const std::string_view utf8 = View();
    // Decoded straight into the string's own buffer: every label of a file
    // goes through here once on its way into a tree.
    {
        // One byte gives at most one wxChar, so the byte count is room enough.
        wxStringBufferLength buffer(text, utf8.size());
        wxChar* out = buffer;
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        const auto* end = p + utf8.size();
        while (p < end)
        {
            // The lead byte alone decides how many bytes are read, so the text must hold whole
            // sequences. E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            const unsigned char b = *p;
            if (b < 0x80)
            {
                *out++ = b;
                ++p;
            }
            else if (b < 0xE0)
            {
                *out++ = static_cast<wxChar>(((b & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            }
            else if (b < 0xF0)
            {
                *out++ = static_cast<wxChar>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            }
            else
            {
                *out++ = static_cast<wxChar>(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                                             (p[3] & 0x3F));
                p += 4;
            }
        }
        buffer.SetLength(static_cast<size_t>(out - static_cast<wxChar*>(buffer)));
    }
}

std::ostream& operator<<(std::ostream& out, const RecordText& text)
{
    return out << text.View();
}

std::vector<std::string_view> SplitLinesUtf8(std::string_view list)
{
    std::vector<std::string_view> lines;
    // The pieces point into list, which must outlive them.
    ForEachLineUtf8(list, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

bool HasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

namespace
{

// Length of the UTF-8 sequence that starts with this byte.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

} // namespace

bool WildcardMatchUtf8(std::string_view text, std::string_view pattern)
{
    if (!HasWildcards(pattern))
        return text == pattern;
    // Greedy matching that goes back to the last "*" on a mismatch; "?"
    // takes one whole character, however many bytes it has.
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::string_view::npos;
    size_t starT = 0;
    while (t < text.size())
    {
        // Tested before the plain comparison, so that a "*" in the text cannot use up the one in
        // the pattern.
        if (p < pattern.size() && pattern[p] == '*')
        {
            starP = p++;
            starT = t;
        }
        else if (p < pattern.size() && pattern[p] == '?')
        {
            t += SequenceLength(static_cast<unsigned char>(text[t]));
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == text[t])
        {
            ++t;
            ++p;
        }
        else if (starP != std::string_view::npos)
        {
            // Lets the last "*" take one more character and tries again. With "a*b" on "aXbYb" the
            // first b matches, Y does not, and the star grows until the last b ends both.
            p = starP + 1;
            starT += SequenceLength(static_cast<unsigned char>(text[starT]));
            t = starT;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // A sequence cut off at the end carries t past the size and so does not match.
    return p == pattern.size() && t == text.size();
}
