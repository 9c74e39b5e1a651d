#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of a change report.
struct ComparisonLine
{
    std::string Text;     // UTF-8
    int32_t Heading = -1; // index in the compared HeadingList; -1 for a heading only in the other file
};

struct ComparisonReport
{
    std::vector<ComparisonLine> Lines;
    std::vector<uint32_t> SkippedLines; // 0-based lines of the other file nested too deep, in file order
};

// How another version of the thesaurus differs from the headings of the
// trees (taken below the root "/"). Headings are paired by Czech label; of
// several tree headings with one label only the last in tree order takes
// part. The report lists the other file's headings in file order, each with
// its own lines:
//   "+ %s (%s)" and its reference lists   heading only in the other file
//   "@ %s (%s -> %s)"                     paired, hangs under another parent
//   "* %s"                                paired, header of the lines below
//   "  *eng  %s -> %s"                    English label differs
//   "  +%s %s", "  -%s %s"                reference line only in the file / only in the trees
// and "- %s (%s)" for a tree heading the file lacks, right after the lines
// of the nearest heading before it (previous sibling, else parent, upwards)
// that the file has; at the start of the report when there is none.
ComparisonReport CompareHeadings(const HeadingList& tree, const ThesaurusHeadings& other);
