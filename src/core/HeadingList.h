#pragma once

#include "core/HeadingRecord.h"
#include "core/TextEncoding.h"

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The headings below one starting heading, in the order a file lists them:
// each heading before its descendants, children in order. The starting
// heading itself is not in the list. Checks, the comparison and the exports
// work on this list, whether it was taken from the trees or read from a file.
struct HeadingRef
{
    const HeadingRecord* Record = nullptr;
    int32_t Parent = -1; // index in the list; -1 for a child of the starting heading
    int32_t Depth = 1;   // 1 for a child of the starting heading
};
using HeadingList = std::vector<HeadingRef>;

// The label of the parent of list[index]: the starting heading's label for a
// heading at the top of the list.
std::string_view ParentLabel(const HeadingList& list, size_t index, std::string_view startLabel = "/");

// The headings below list[index], as a list of their own: parents and depths
// counted from that heading.
HeadingList SubtreeOf(const HeadingList& list, size_t index);

// A thesaurus read from a file without trees, placed by the same rules as
// the editor's reader.
struct ThesaurusHeadings
{
    FileTextFormat Format;
    std::deque<HeadingRecord> Records; // owned; Headings points into them
    HeadingList Headings;              // below the root "/"
    std::vector<uint32_t> HeadingLines; // 0-based file line of each heading
    std::vector<uint32_t> SkippedLines; // 0-based lines nested too deep, in file order
    uint32_t ForeignLines = 0;          // lines that are not written as headings (see IsHeadingLine)
};

// Places the lines of a decoded file text.
void ParseHeadings(const std::vector<std::string_view>& lines, ThesaurusHeadings& out);
// The same from the text itself, without holding all of its lines.
void ParseHeadings(std::string_view text, ThesaurusHeadings& out);

// Reads, decodes and places a thesaurus file as the editor loads it; false,
// with the reason, when the file cannot be read.
bool ReadThesaurusHeadings(const wxString& fileName, ThesaurusHeadings& out, wxString& reason);
bool ReadThesaurusHeadings(const wxString& fileName, ThesaurusHeadings& out);
