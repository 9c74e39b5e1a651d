#pragma once

#include "model/TextEncoding.h"

#include <cstdint>
#include <string>

// Writes a deterministic, realistic thesaurus: uneven fan-out down to about
// fifteen levels, Czech labels with diacritics, English labels, See and See
// Also lines in both languages with a share of dead and one-way links.
std::string GenerateThesaurus(size_t headings, FileEncoding encoding, uint64_t seed = 1);
