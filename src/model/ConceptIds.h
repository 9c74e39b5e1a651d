#pragma once

#include "core/ConceptRegistry.h"
#include "core/ThesaurusPublishing.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

struct TreeHeadings;

// The published identifiers of the document's headings, by heading handle,
// as the identifier registry next to its file gave them. A heading keeps its
// identifier through whatever the editor does to it, renames in both
// languages included, which the registry alone could not tell from a
// deletion and an addition.
class ConceptIds
{
public:
    // The registry the identifiers belong to; empty when none are known.
    const wxString& RegistryFile() const { return registryFile; }

    // Matches the headings to the registry read from registryFile, with the
    // identifiers known for them when they belong to it, and brings the
    // registry up to date in memory. Nothing is kept.
    ConceptMatch Match(const wxString& registryFile, const TreeHeadings& headings, ConceptRegistry& registry) const;
    // The headings' identifiers in that registry, by index.
    void Keep(const wxString& registry, const TreeHeadings& headings, const std::vector<std::string>& ids);
    void Clear();

private:
    wxString registryFile;
    std::vector<std::string> byHandle;
};

// Publishes the headings (PublishThesaurus), matched to the registry with the
// identifiers the document knows; once the registry is written, the
// document keeps the identifiers they got.
Published PublishDocumentConcepts(const TreeHeadings& headings, Publication publication);

// After a load: the identifiers that the file's registry, if it has one,
// gives its headings. Nothing is written.
void ReadConceptIds(const wxString& thesaurusFile);

// After a save: brings the file's registry up to date with the headings as
// saved, renames made in the editor kept as renames. A file saved under a new
// name without a registry of its own gets a copy of the one the document's
// identifiers came from; a document without one gets none. A registry that
// cannot be read or written is reported; the save stands.
void UpdateConceptRegistry(const wxString& thesaurusFile, const TreeHeadings& headings);
