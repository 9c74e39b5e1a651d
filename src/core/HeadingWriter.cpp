/*
 * Turns a heading list into the text of a thesaurus file, either appended to one string or handed
 * out in pieces through a callback. Both routes share AppendLines, which builds each line as UTF-8
 * and then encodes it onto the output. When a character does not fit the encoding, the failing
 * line is kept so that DescribeUnencodable can word a message from it; that call needs the same
 * heading list, since the problem holds only an index into it.
 */
#include "core/HeadingWriter.h"

#include "core/HugePages.h"
#include "core/ThesaurusFormat.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace
{

// Appends the lines of the headings first to end (not included).
bool AppendLines(const HeadingList& headings, size_t first, size_t end, FileEncoding encoding, std::string& out,
                 UnencodableLine* problem)
{
    std::string line;
    for (size_t i = first; i < end; ++i)
    {
        const HeadingRef& heading = headings[i];
        line.clear();
        // Counting starts at 1, so a heading of depth 1 gets no prefix and one of depth 3 gets
        // "^.^.".
        for (int32_t level = 1; level < heading.Depth; ++level)
            line += "^.";
        AppendSerializedRecord(line, *heading.Record);
        size_t bad = 0;
        if (!EncodeText(line, encoding, out, &bad))
        {
            if (problem)
                *problem = {i, line, bad};
            return false;
        }
        out += "\r\n";
    }
    return true;
}

} // namespace

bool WriteThesaurusText(const HeadingList& headings, const FileTextFormat& format, std::string& out,
                        UnencodableLine* problem)
{
    if (format.ByteOrderMark)
        out += "\xEF\xBB\xBF";
    return AppendLines(headings, 0, headings.size(), format.Encoding, out, problem);
}

bool WriteThesaurusPieces(const HeadingList& headings, const FileTextFormat& format,
                          const std::function<bool(std::string_view piece)>& write)
{
    constexpr size_t PieceHeadings = 10000;
    std::string piece;
    if (format.ByteOrderMark)
        piece = "\xEF\xBB\xBF";
    // The second condition lets a byte order mark go out even when there are no headings. 25,000
    // headings make pieces of 10,000, 10,000 and 5,000.
    for (size_t first = 0; first < headings.size() || !piece.empty(); first += PieceHeadings)
    {
        const size_t end = std::min(headings.size(), first + PieceHeadings);
        if (first < end && !AppendLines(headings, first, end, format.Encoding, piece, nullptr))
            return false;
        if (!write(piece))
            return false;
        piece.clear();
    }
    return true;
}

wxString DescribeUnencodable(const HeadingList& headings, const UnencodableLine& problem)
{
    const HeadingRecord& record = *headings[problem.Heading].Record;
    const std::string& line = problem.Line;
    const size_t index = problem.Byte;
    const auto lead = static_cast<unsigned char>(line[index]);
    // The lead byte of a UTF-8 sequence gives its length: 0xC5 means 2 bytes, 0xE2 means 3, 0xF0
    // means 4.
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const wxString character = wxString::FromUTF8(line.data() + index, std::min(length, line.size() - index));
    const wxUniChar c = character.empty() ? wxUniChar('?') : character[0];
    // An empty Czech label would not help to find the heading.
    const wxString label = record.CzLabel.empty() ? record.EnLabel.ToWx() : record.CzLabel.ToWx();
    return wxString::Format(
        _("the heading \"%s\" (line %zu of the file) holds the character %s (U+%04X), which Windows-1250 cannot hold"),
        label, problem.Heading + 1, wxString(c), static_cast<unsigned>(c.GetValue()));
}

void ReserveForRewriteOf(const wxString& fileName, std::string& text)
{
    // An eighth is added for growth: a file of 80 MB reserves 90 MB.
    const wxULongLong size = wxFileName::GetSize(fileName);
    if (size != wxInvalidSize)
        ReserveInHugePages(text, static_cast<size_t>(size.GetValue() + size.GetValue() / 8));
}
