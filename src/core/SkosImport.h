#pragma once

#include "core/RdfStatements.h"
#include "core/ThesaurusImport.h"

#include <string>
#include <string_view>

// A thesaurus from SKOS, the inverse of the export (core/SkosWriter.h): each
// concept of one scheme a heading, its preferred labels in the Czech and the
// English language its labels, its alternative labels its See lines, its
// related concepts See Also lines both ways, skos:broader and skos:narrower
// the hierarchy. The statements stream through one pass into compact data
// per concept; no statement is kept as text. With options.KeepIds, each
// concept's identifier is its URI after the scheme's namespace, which
// becomes the registry's base URI.
bool ImportSkos(std::string_view bytes, RdfInputSyntax syntax, const ImportOptions& options, ImportedThesaurus& out,
                std::string& error);
bool ImportSkos(const RdfSource& source, RdfInputSyntax syntax, const ImportOptions& options, ImportedThesaurus& out,
                std::string& error);
