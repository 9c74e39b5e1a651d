/*
 * Shortens UTF-8 text for display, as a whole or line by line. CutPosition finds the byte where
 * the first character too many begins, so the kept bytes end between characters; the ellipsis
 * comes on top of the maxCharacters kept.
 */
#include "core/ShortenedText.h"

namespace
{

const wxString Ellipsis = wxString::FromUTF8("\xE2\x80\xA6");

bool IsContinuationByte(char c)
{
    // Bytes after the first of a UTF-8 character have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the first maxCharacters characters of a UTF-8 text, or npos
// when the text has no more than that.
size_t CutPosition(std::string_view utf8, size_t maxCharacters)
{
    if (utf8.size() <= maxCharacters)
        return std::string_view::npos; // no more characters than bytes
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        if (IsContinuationByte(utf8[i]))
            continue;
        // In "aéb" with a limit of 2, "é" takes bytes 1 and 2, so the cut is at 3.
        if (characters == maxCharacters)
            return i;
        ++characters;
    }
    return std::string_view::npos;
}

} // namespace

wxString ShortenedText(std::string_view utf8, size_t maxCharacters)
{
    bool shortened = false;
    return ShortenedText(utf8, shortened, maxCharacters);
}

wxString ShortenedText(std::string_view utf8, bool& shortened, size_t maxCharacters)
{
    const size_t cut = CutPosition(utf8, maxCharacters);
    shortened = cut != std::string_view::npos;
    if (!shortened)
        return wxString::FromUTF8(utf8.data(), utf8.size());
    return wxString::FromUTF8(utf8.data(), cut) + Ellipsis;
}

wxString ShortenedLines(std::string_view utf8, bool& shortened, size_t maxCharacters)
{
    shortened = false;
    if (utf8.size() <= maxCharacters)
        return wxString::FromUTF8(utf8.data(), utf8.size());
    wxString shown;
    size_t start = 0;
    // With start at the size, the empty piece after a final line end is still handled; end + 1
    // then ends the loop.
    while (start <= utf8.size())
    {
        size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        const size_t cut = CutPosition(line, maxCharacters);
        if (cut == std::string_view::npos)
            shown += wxString::FromUTF8(line.data(), line.size());
        else
        {
            shown += wxString::FromUTF8(line.data(), cut) + Ellipsis;
            shortened = true;
        }
        // The CR or LF is copied as it stands, so the number of lines stays the same.
        if (end < utf8.size())
            shown += wxUniChar(utf8[end]);
        start = end + 1;
    }
    return shown;
}
