#pragma once

#include "core/TextEncoding.h"

#include <cstdint>
#include <string>

// Writes a deterministic, realistic thesaurus: uneven fan-out down to about
// fifteen levels, Czech labels with diacritics, English labels, See and See
// Also lines in both languages with a share of dead and one-way links. The
// first top-level heading holds a subtree of LargeSubtreeSize headings.
// The number of headings of the generated file's first top-level subtree:
// 10,000, or half of a smaller file.
size_t LargeSubtreeSize(size_t headings);

std::string GenerateThesaurus(size_t headings, FileEncoding encoding, uint64_t seed = 1);

// A copy of a generated thesaurus in which about one heading in oneIn is
// changed: relabelled, moved under another parent, added, deleted, given
// another English label, or a reference line removed and one added. The
// same input and seed give the same copy; only ASCII is added, so either
// encoding stays valid.
std::string ChangeHeadings(const std::string& thesaurus, uint64_t seed = 2, size_t oneIn = 100);
