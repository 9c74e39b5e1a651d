#pragma once

#include "core/HeadingList.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// A place where MINE and THEIRS changed the same thing differently. The
// merged thesaurus holds MINE's side, except that a heading one side deleted
// and the other changed is kept with the changes.
struct MergeConflict
{
    size_t Heading = 0;       // index in MergedThesaurus::Headings where the merged heading stands
    std::string Label;        // its Czech label, UTF-8
    std::string What;         // e.g. "English label changed on both sides"
    std::string Mine, Theirs; // each side's value, UTF-8, one line
};

struct MergedThesaurus
{
    std::deque<HeadingRecord> Records; // owned; Headings points into them
    HeadingList Headings;
    std::vector<int32_t> FromMine;        // by heading: its index in MINE; -1 for one MINE does not have
    std::vector<MergeConflict> Conflicts; // in the order of Headings
};

// Merges the changes that MINE and THEIRS made to BASE. Headings pair across
// the versions as PairHeadings says (headings both sides added pair by Czech
// label, under the same parent first). Each field merges on its own: a field
// changed on one side takes that side's value; a reference list changed on
// both merges line by line, MINE's lines less those THEIRS removed, then
// THEIRS' new lines. The place of a heading merges on its own too: a move on
// one side is kept, the order of a parent's children follows the side that
// rearranged them, and new children fit in where their side put them, MINE's
// first. A heading deleted on one side goes unless the other side changed
// it, moved it or something below it: then it stays, with that side's
// changes.
MergedThesaurus MergeThesauri(const HeadingList& base, const HeadingList& mine, const HeadingList& theirs);

// "LABEL: what (mine: ..., theirs: ...)".
std::string ConflictText(const MergeConflict& conflict);
// "OUT:LINE: conflict: " and the conflict's text, the line
// 1-based (one heading a line), without a line end.
std::string ConflictLine(std::string_view outName, const MergeConflict& conflict);
