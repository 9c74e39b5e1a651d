#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <vector>

// Which heading of an earlier version (base) each heading of a later one
// (side) is: its index in base, or -1 for a heading the side added. Each
// base heading pairs with one side heading at most.
//
// Headings pair, in the side's order (parents first), by their Czech label:
// first with a base heading of that label under the base heading the side
// parent paired with (the next one there where the siblings kept their
// order, of duplicates nearby the one with the same texts; else the first
// one left), then with the first one left anywhere,
// so duplicate labels pair by place. What is left was renamed as far as the
// labels tell, and pairs the same way by its English label, then by its
// four reference lists together (neither when empty). A heading that shares
// nothing with the one that was left under its parent does not pair by its
// place: one side's deletion and addition there would take the other side's
// edits of the deleted heading to the new one. Unpaired, the deletion meets
// the edits as a conflict and nothing is lost.
std::vector<int32_t> PairHeadings(const HeadingList& base, const HeadingList& side);
