#pragma once

#include "core/ConceptRegistry.h"

#include <wx/string.h>

// Where a thesaurus' identifier registry is kept unless told otherwise: next
// to it, its name and ".ids".
wxString RegistryFileOf(const wxString& thesaurusFile);

// Reads the registry file. One that does not exist yet gives an empty
// registry: the first export makes it. False, with a message naming the
// file (and the line, when the text is no registry), when it cannot be used.
bool LoadConceptRegistry(const wxString& fileName, ConceptRegistry& registry, wxString& problem);

// Replaces the registry file safely with the registry and the headings'
// identifiers (as WriteConceptRegistry writes them); false with the reason
// when it cannot.
bool SaveConceptRegistry(const wxString& fileName, const ConceptRegistry& registry, const HeadingList& headings,
                         const std::vector<std::string>& ids, wxString& reason);
