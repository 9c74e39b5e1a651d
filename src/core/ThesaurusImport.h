#pragma once

#include "core/ConceptRegistry.h"
#include "core/HeadingList.h"

#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A thesaurus made from what another system published (MARC 21 authority
// records, SKOS), with what could not be carried over.

// What could not be carried over, by kind, so that the editor can translate
// it and a report can count it.
enum class ImportLossKind
{
    DeletedRecord,   // a record the catalogue deleted is no heading
    NotTopicalTerm,  // a record without a topical term (150), or no authority record
    Unreadable,      // a record that cannot be read (MARC-8 that cannot be converted, ...)
    SecondBroader,   // a second broader term; the first is kept
    BroaderLoop,     // broader terms that lead round; broken where the loop closes
    UnknownBroader,  // a broader term that names no record; the heading is at the top
    SecondLabel,     // a second label in one language; the first is kept
    ChangedText,     // a text with a line break or "^", which a heading's line cannot hold
    OtherField,      // a field or subfield the thesaurus has no place for, once per tag with its count
    DuplicateId,     // an identifier two records carry; the second heading gets a new one
    BadId,           // an identifier the registry cannot keep: a blank or the like in it, or numbered far above the rest
    DeprecatedConcept, // a deprecated concept is no heading
    OtherScheme,       // a concept of another concept scheme only
    OtherLanguage,     // labels in another language or none, once per language with their count
    Note,              // notes and definitions, once per property with their count
    Mapping,           // mappings to concepts of other schemes, once per property with their count
    OtherProperty,     // a property the thesaurus has no place for, once per property with its count
};

struct ImportLoss
{
    ImportLossKind Kind = ImportLossKind::OtherField;
    std::string Subject; // the record's 001, or "#3", its place, when it has none; a concept's URI
    // OtherField: the tag ("680", "150 $x"); SecondLabel: "cs" or "en"; Unreadable: why; OtherLanguage: the
    // language tag; Note, Mapping, OtherProperty: the property ("skos:scopeNote", "<http://...>"); BadId of a
    // concept: the base URI
    std::string Detail;
    std::string Text;    // the label concerned: the broader term, the second label
    size_t Count = 1;    // OtherField and the other counted kinds: how often it came
    bool Concept = false; // the subject is a concept's URI (SKOS), not a record
};

// The report line of a loss, without the file's name, in English
// ("record ph123: a second broader term \"Voda\"; the first is kept").
std::string ImportLossText(const ImportLoss& loss);
// The same translated, for the editor.
wxString ImportLossTranslated(const ImportLoss& loss);
// The closing count of a kind ("2 second broader terms").
std::string ImportLossCountText(ImportLossKind kind, size_t count);

struct ImportedThesaurus
{
    std::deque<HeadingRecord> Records; // owned; Headings points into them
    HeadingList Headings;              // in the order of the input, each heading before its narrower ones
    // The identifier each heading came with (its 001 or its URI's last part),
    // by index; empty where it came with none that can be kept.
    std::vector<std::string> Ids;
    // Identifiers of deleted records and deprecated concepts, kept
    // deprecated in the registry so that they are never given again.
    ConceptRegistry Registry;
    std::vector<ImportLoss> Losses;
};

enum class ImportFormat
{
    Marc,
    Turtle, // SKOS in Turtle or N-Triples
    RdfXml, // SKOS in RDF/XML
};

// Which format a file's bytes are in, by content; false when none the
// import reads.
bool RecognizeImportFormat(std::string_view bytes, ImportFormat& format);

struct ImportOptions
{
    // The identifiers are kept in a registry: deleted records and deprecated
    // concepts go there, deprecated, and are no loss.
    bool KeepIds = false;
    // SKOS: the URI of the concept scheme to read; empty: the only one.
    std::string Scheme;
    // SKOS: the language tags of the Czech and the English labels.
    std::string CzechLanguage = "cs";
    std::string EnglishLanguage = "en";
};

// A text as a heading's line can hold it: a line break, which would end the
// line, becomes a blank, and a "^", which would start a field, is left out.
// The changed text goes into changed, which the view then points into;
// changed is true when the text had to change.
std::string_view StorableText(std::string_view text, std::string& changed, bool& wasChanged);

// The highest identifier number an import keeps: a registry holds every
// number below its next one, so one far above the count of identifiers read
// (a foreign c99999999) would fill it with numbers never given.
uint64_t HighestImportedNumber(size_t identifiers);

// Reads the bytes as the format they are in. False, with a message, when
// they are in none or cannot be read at all; then nothing of them is to be
// written.
bool ImportThesaurus(std::string_view bytes, const ImportOptions& options, ImportedThesaurus& out,
                     std::string& error);

enum class ImportFileOutcome
{
    Imported,
    Unreadable, // the file cannot be read: error is the system's reason
    Refused,    // it is in no format the import reads, or broken: error says why
};

// Reads a file as ImportThesaurus reads bytes. SKOS streams from the file
// through the parser, so that a large file is never held whole; MARC 21
// records are read whole.
ImportFileOutcome ImportThesaurusFile(const wxString& fileName, const ImportOptions& options, ImportedThesaurus& out,
                                      std::string& error);

// Places the headings read into out.Records (in the order of the input) by
// the broader heading each names (parents, by record; -1 for none): each
// heading before its narrower ones, siblings in the order of the input. A
// loop of broader headings is broken where it closes: that heading goes to
// the top, reported with its subject. Fills out.Headings, and out.Ids from
// ids (by record), which are moved from once the loops are reported.
void ArrangeImportedHeadings(std::vector<int32_t> parents, std::vector<std::string>& ids,
                             const std::function<std::string(size_t record)>& subjectOf, ImportedThesaurus& out);

// The registry of the imported thesaurus, for the export that follows: its
// headings with the identifiers they came with (new numbers for those that
// came with none), the deprecated ones after.
std::string ImportedRegistryText(const ImportedThesaurus& thesaurus);
