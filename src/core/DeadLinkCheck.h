#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A See Also line that names no heading of its language.
struct DeadLink
{
    uint32_t Heading;      // index in the heading list of the heading that holds the line
    bool English;          // an EnAlso line (looked up among English labels), else a CzAlso line
    std::string_view Line; // points into the heading's record
};

// The dead See Also lines of the listed headings: CzAlso lines that are no
// Czech label of a listed heading, EnAlso lines that are no English label of
// one; labels compare as exact bytes. Per heading in list order, its Czech
// lines before its English ones, each in text order; empty lines are never
// dead. A line that names several headings is not dead either, so the check
// needs no duplicate-free labels. The starting heading of the list is no
// listed heading: a line naming it is dead. The entries point into the
// records, which must outlive them.
std::vector<DeadLink> FindDeadLinks(const HeadingList& list);
