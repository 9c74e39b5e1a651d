#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The identifiers under which a thesaurus' headings are published. A
// published identifier never changes meaning and never goes away: a heading
// keeps its identifier when it moves, when its references change and when it
// is renamed; a new heading gets one never used before; a deleted heading's
// identifier stays, deprecated, with its last labels, and is never given
// again.
//
// The registry is plain UTF-8 text, kept next to the thesaurus:
//
//   kzv-ids 1
//   base<TAB>URI                     (the base URI last published under)
//   next<TAB>N                       (the number the next new identifier gets)
//   ID<TAB>STATE<TAB>PARENT<TAB>CZECH LABEL<TAB>ENGLISH LABEL
//
// one line for each identifier ever given, in the order the thesaurus lists
// its headings, deprecated ones after. STATE is "active" or "deprecated";
// PARENT is the parent's identifier, or "-" for a top-level heading. In the
// labels a backslash, a tab, a carriage return and a line feed are written
// \\, \t, \r and \n.
struct ConceptEntry
{
    std::string_view Id;
    bool Deprecated = false;
    std::string_view Parent; // empty: a top-level heading
    std::string_view CzLabel;
    std::string_view EnLabel;
};

// The entries' texts are kept in one block, not in four strings an entry:
// half a million of those would take three times what the file does.
class ConceptRegistry
{
public:
    std::string BaseUri;
    uint64_t NextNumber = 1;

    size_t Size() const { return entries.size(); }
    // Its texts are views into the registry, valid until the registry changes.
    ConceptEntry operator[](size_t index) const
    {
        const Stored& entry = entries[index];
        return {View(entry.Id), entry.Deprecated, View(entry.Parent), View(entry.CzLabel), View(entry.EnLabel)};
    }
    // The fields of one entry alone, for the loops over half a million.
    std::string_view IdAt(size_t index) const { return View(entries[index].Id); }
    std::string_view ParentAt(size_t index) const { return View(entries[index].Parent); }
    std::string_view CzLabelAt(size_t index) const { return View(entries[index].CzLabel); }
    std::string_view EnLabelAt(size_t index) const { return View(entries[index].EnLabel); }
    bool DeprecatedAt(size_t index) const { return entries[index].Deprecated; }
    // Adds a copy of the entry.
    void Add(const ConceptEntry& entry);

private:
    friend bool ReadConceptRegistry(std::string text, ConceptRegistry& registry, size_t& errorLine,
                                    std::string& error);

    struct Span
    {
        uint32_t Start = 0;
        uint32_t Size = 0;
    };
    struct Stored
    {
        Span Id;
        Span Parent;
        Span CzLabel;
        Span EnLabel;
        bool Deprecated = false;
    };
    std::string_view View(Span span) const { return std::string_view(text.data() + span.Start, span.Size); }
    Span Append(std::string_view part);

    std::string text;
    std::vector<Stored> entries;
};

// Whether a text can be an identifier: one that ends a URI, so holds no
// blank, no control character and none of <>"{}|^`\ .
bool CanBeIdentifier(std::string_view id);

// The number of an identifier the registry gave, "c" and the number in
// decimal; 0 for any other identifier (one written by hand).
uint64_t IdentifierNumber(std::string_view id);

// Reads a registry's text, which it keeps; false, with the 1-based line and
// what is wrong, when it is no registry or one that lost lines or was edited
// into one that would publish wrongly: a last line without its line end, a
// missing next line, an identifier from c1 below the next number missing,
// one at or above it, one given twice, a second base or next line, an
// identifier a URI cannot end with, bytes that are no UTF-8.
bool ReadConceptRegistry(std::string text, ConceptRegistry& registry, size_t& errorLine, std::string& error);

// Writes the registry piece by piece: the headings with their identifiers
// (active, their parents' identifiers, their labels), then the registry's own
// entries. False when write refuses a piece.
bool WriteConceptRegistry(const ConceptRegistry& registry, const HeadingList& headings,
                          const std::vector<std::string>& ids, const std::function<bool(std::string_view)>& write);
std::string ConceptRegistryText(const ConceptRegistry& registry, const HeadingList& headings = {},
                                const std::vector<std::string>& ids = {});

// What matching the headings to the registry did.
struct ConceptMatch
{
    // The identifier of each heading of the list, by index.
    std::vector<std::string> Ids;
    // Indexes of the headings that matched no identifier and got a new one.
    std::vector<size_t> NewHeadings;
    // Identifiers that matched no heading and were deprecated now.
    std::vector<std::string> Deprecated;
    // Headings matched only by their English label or by their place: a
    // rename made outside the editor, as far as the registry can tell.
    std::vector<size_t> MatchedLoosely;
};

// Gives every heading of the list its identifier and brings the registry up
// to date: new identifiers for new headings, deprecation for identifiers no
// heading answers any more. The headings' entries leave the registry, which
// keeps its base URI, its next number and the identifiers that no heading
// carries, all deprecated: written with the headings and their identifiers
// (WriteConceptRegistry), it is the registry to save. Matched again, it
// would give every heading a new identifier.
// The headings pair with the active identifiers as the merge pairs two
// versions (PairHeadings, core/HeadingPairing.h): by the Czech label, under
// the same parent first, then anywhere, namesakes by their English label,
// then in order; then by the English label. What is left is matched last by
// place: the one heading left under a parent to the one identifier left
// there.
ConceptMatch MatchConcepts(const HeadingList& headings, ConceptRegistry& registry);

// Gives the headings the identifiers that the editor kept for them while
// they were renamed and moved (empty where it kept none), and brings the
// registry up to date. A kept identifier that the registry holds deprecated
// is active again: the editor knows its heading is the one it was given to,
// come back (a deletion taken back). goneIds are those of headings the
// editor deleted: no other heading takes them, whatever its label. A heading
// without an identifier is matched by its Czech label only: the editor saw
// it made or named so, and would have followed a rename, so the one
// identifier left under its parent is a deleted heading's, not its own.
ConceptMatch MatchConcepts(const HeadingList& headings, const std::vector<std::string>& knownIds,
                           ConceptRegistry& registry, const std::vector<std::string>& goneIds = {});
