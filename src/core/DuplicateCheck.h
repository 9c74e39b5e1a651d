#pragma once

#include "core/FieldSelection.h"
#include "core/HeadingList.h"
#include "core/TextEncoding.h"

#include <cstdint>
#include <string_view>
#include <vector>

// One occurrence of a text that the chosen fields hold more than once.
struct DuplicateEntry
{
    uint32_t Heading;      // index in the heading list
    std::string_view Text; // points into the heading's record
};

// Every occurrence of every text that occurs more than once among the chosen
// texts of the listed headings (labels also when empty, reference lines
// without empty ones), sorted by text in the file's byte order of the
// encoding; equal texts in list order. The entries point into the records,
// which must outlive them.
std::vector<DuplicateEntry> FindDuplicates(const HeadingList& list, const FieldSelection& selection,
                                           FileEncoding encoding);
