#pragma once

#include "core/FieldSelection.h"
#include "core/HeadingList.h"
#include "core/HeadingRecord.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// The words that open the See and the See Also part of an export line. The
// window passes them translated; the defaults are the untranslated texts.
struct ExportWords
{
    std::string See = " See: ";
    std::string Also = " Also: ";
};

// Appends a heading's export line, without its line end, as UTF-8: the name
// part, then the See and the See Also part, each written only when one of
// its fields is chosen and the heading has a text for it.
void AppendExportLine(std::string& out, const HeadingRecord& record, const FieldSelection& selection,
                      const ExportWords& words);
std::string ExportLine(const HeadingRecord& record, const FieldSelection& selection, const ExportWords& words);

// Appends one line per heading of below, drawn as an indented tree: four
// characters per level, "+-- " before a heading with a later sibling,
// "\-- " before the last one, and a bar that runs down while siblings of a
// level are still to come. below holds the headings under a starting heading
// (Depth 1 for its children); a heading deeper than selection.Depth is left
// out unless Depth is 0, so a negative Depth leaves out all of them.
// When flush is given, it is called to empty out whenever out holds a
// megabyte, and once at the end, so that the whole text is never held.
using ExportFlush = std::function<void(std::string& out)>;
constexpr size_t FlushBytes = size_t{1} << 20;
void ExportSubtree(std::string& out, const HeadingList& below, const FieldSelection& selection,
                   const ExportWords& words, const ExportFlush& flush = {});

// The whole subtree export: the starting heading's line, then the headings
// below it. Every line ends with "\n".
std::string ExportSubtreeText(const HeadingRecord& start, const HeadingList& below,
                              const FieldSelection& selection, const ExportWords& words);
// The same text written to a stream piece by piece.
void WriteSubtreeExport(std::ostream& out, const HeadingRecord& start, const HeadingList& below,
                        const FieldSelection& selection, const ExportWords& words);

// Reads a depth as typed: leading blanks and a sign, then digits up to the
// first other character; a text that does not begin so gives 0, and a number
// beyond the range of int32_t gives the nearest bound.
int32_t ReadDepthText(std::string_view text);
