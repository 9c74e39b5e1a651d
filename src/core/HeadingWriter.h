#pragma once

#include "core/HeadingList.h"
#include "core/TextEncoding.h"

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>

// A heading whose line the file's encoding cannot hold.
struct UnencodableLine
{
    size_t Heading = 0; // index in the heading list
    std::string Line;   // the line, UTF-8
    size_t Byte = 0;    // where in Line the character begins
};

// Appends a thesaurus file's text for the headings: a byte order mark when
// the format has one, then per heading "^." once for each level below the
// top, its record and CR LF, all encoded as the format says. False, naming
// the first line that cannot be encoded, when the encoding cannot hold a
// character; out then holds the text up to that line.
bool WriteThesaurusText(const HeadingList& headings, const FileTextFormat& format, std::string& out,
                        UnencodableLine* problem = nullptr);

// Why the line cannot be encoded, naming its heading by a label and line and
// the character (translated).
wxString DescribeUnencodable(const HeadingList& headings, const UnencodableLine& problem);

// The same in pieces of some thousand headings, each handed to write as it
// is made, so that the whole text is never held (UTF-8 needs no check);
// false when write refuses one or a character cannot be encoded.
bool WriteThesaurusPieces(const HeadingList& headings, const FileTextFormat& format,
                          const std::function<bool(std::string_view piece)>& write);

// Makes room at once, in huge pages, for the text that replaces a file,
// which is about as long: growing a text of many megabytes copies it again
// and again. Nothing when the file is not there.
void ReserveForRewriteOf(const wxString& fileName, std::string& text);
