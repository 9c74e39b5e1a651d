#pragma once

#include "core/ConceptRegistry.h"
#include "core/HeadingList.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A thesaurus as SKOS: one concept scheme (the base URI), a concept for each
// heading (the base URI and the heading's identifier), its labels, its place
// in the hierarchy both ways, its See lines as alternative labels and the
// See Also lines that name exactly one heading outside its own line of
// ancestors and descendants as related concepts, both ways. Identifiers the registry holds deprecated are concepts marked
// owl:deprecated, with their last labels. The RDF is written by libserd.

enum class RdfSyntax
{
    Turtle,
    NTriples, // sorted, one triple a line: versions diff well
};

struct SkosOptions
{
    std::string BaseUri;
    // The scheme's titles: text and language tag ("" for none).
    std::vector<std::pair<std::string, std::string>> Titles;
    RdfSyntax Syntax = RdfSyntax::Turtle;
};

// A See Also line that names no heading, several, its own heading, or one
// above or below it in the hierarchy (skos:related is disjoint with
// skos:broaderTransitive): it becomes no triple.
struct UnexportedLine
{
    size_t Heading = 0; // index in the list
    std::string Text;
};

// Writes the SKOS of the headings, whose identifiers ids gives by index,
// piece by piece into sink; false when the sink refuses a piece. A second
// thread helps to write it, reading the headings and the registry; the sink
// is called on this thread only.
bool WriteSkos(const HeadingList& headings, const std::vector<std::string>& ids, const ConceptRegistry& registry,
               const SkosOptions& options, const std::function<bool(std::string_view)>& sink,
               std::vector<UnexportedLine>& unexported);
