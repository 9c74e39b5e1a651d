#pragma once

#include "core/ConceptRegistry.h"
#include "core/HeadingList.h"
#include "core/MarcRecord.h"
#include "core/SafeFileWriter.h"
#include "core/ThesaurusImport.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// A thesaurus as MARC 21 authority records, one established topical term a
// heading, and back.

// The mark ($9) of a 450 or 550 that holds an English See or See Also line:
// MARC 21 has no subfield for the language of a variant or a relation, and
// leaves subfield 9 to local use.
constexpr std::string_view MarcEnglishMark = "eng";

struct MarcOptions
{
    MarcSyntax Syntax = MarcSyntax::Iso2709;
    // The MARC code of the organization that publishes (003, 040 $a and $c);
    // empty: left out.
    std::string Organization;
    // The code of the thesaurus (040 $f, 750 $2).
    std::string Source;
    // When the records were made (005, 008/00-05).
    std::time_t Time = 0;
};

// The time an export states: SOURCE_DATE_EPOCH when it is set (so that the
// same thesaurus gives the same bytes), else now.
std::time_t ExportTime();

// A part of a heading that no valid record can hold, left out of its record.
struct MarcLeftOut
{
    size_t Heading = 0;  // index in the list
    std::string What;    // in English: "the Czech label: 10,000 bytes, more than a field holds"
};

// Writes the records of the headings (their identifiers by index), then a
// deleted record for each identifier the registry holds deprecated, with its
// last labels. A part of a heading that cannot be held is left out and
// listed; the record stays valid. False when write refuses a piece.
bool WriteMarcRecords(const HeadingList& headings, const std::vector<std::string>& ids,
                      const ConceptRegistry& registry, const MarcOptions& options, const PieceWriter& write,
                      std::vector<MarcLeftOut>& leftOut);

// Whether a code can name an organization or a thesaurus: 1 to 32 letters,
// digits and - . _ : / (CZ-PrNK, czenas).
bool IsMarcCode(std::string_view code);

// Reads MARC 21 authority records, in either form, into a thesaurus; false,
// with why, when the input is broken.
bool ImportMarc(std::string_view bytes, const ImportOptions& options, ImportedThesaurus& out, std::string& error);
