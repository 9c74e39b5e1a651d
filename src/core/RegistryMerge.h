#pragma once

#include "core/ConceptRegistry.h"

#include <string>
#include <vector>

// Two copies of an identifier registry merged with the version both started
// from, so that every identifier keeps one meaning: git merging two branches
// that each gave a new heading the next number would give both the same one.
struct MergedRegistry
{
    ConceptRegistry Registry;
    // What both sides changed differently, MINE's side kept: only the base URI.
    std::vector<std::string> Conflicts;
    // THEIRS' new identifiers that had to take other numbers: old -> new.
    std::vector<std::pair<std::string, std::string>> Renumbered;
};

// Every identifier of the three is kept, once. An identifier both sides had
// takes its entry from the side that changed it (MINE's where both did, but
// active where either side has it active: the next export deprecates what no
// heading answers, and cannot bring back what it deprecated). MINE's new
// identifiers keep their numbers; THEIRS' new ones take the numbers from
// MINE's next on, in their order, and parents naming them follow (an entry
// that is the same in both, line for line, stays one; one written by hand
// keeps its name unless MINE added it too). Active entries come
// first, MINE's order then THEIRS' additions, deprecated ones after.
MergedRegistry MergeConceptRegistries(const ConceptRegistry& base, const ConceptRegistry& mine,
                                      const ConceptRegistry& theirs);
