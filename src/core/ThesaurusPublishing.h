#pragma once

#include "core/ConceptRegistry.h"
#include "core/HeadingList.h"
#include "core/SafeFileWriter.h"
#include "core/SkosWriter.h"

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Publishing a thesaurus under the identifiers of its registry, the one path
// of `kzvtool skos` and `kzvtool marc`, the editor's exports and a save that
// brings the registry up to date: the registry is locked, read, matched to
// the headings, the export is written whole, and only then is the registry
// written.

// Whether a base URI can start the scheme's URI and, followed by an
// identifier, each concept's: an absolute URI with a host
// (http://example.org/thesaurus/) or a URN (urn:example:thesaurus/) that
// ends in "/" or "#", so that an identifier stays a name of its own and is
// not glued onto the base's last word. Unicode is allowed (an IRI); spaces,
// control characters and the characters no URI may hold are not. False,
// with why in a few words, for any other.
bool CheckBaseUri(std::string_view uri, wxString& why);

// A language tag of the shape BCP 47 gives: cs, en, en-GB, sr-Latn-RS,
// de-CH-1996, x-local.
bool IsLanguageTag(std::string_view tag);

// Writes an export of the headings under their identifiers (ids by index;
// the registry holds the deprecated ones) piece by piece; false when a piece
// is refused.
using PublicationWriter = std::function<bool(const HeadingList& headings, const std::vector<std::string>& ids,
                                             const ConceptRegistry& registry, const PieceWriter& write)>;

// What to publish, and where.
struct Publication
{
    // The thesaurus' file, which the output never replaces; empty for none.
    wxString ThesaurusFile;
    // The registry brought up to date, locked from its reading to its writing.
    wxString RegistryFile;
    // Where the registry is read from when not from RegistryFile: a
    // thesaurus saved under a new name takes its registry along.
    wxString RegistrySource;
    // The base URI to publish under, remembered by the registry; empty: the
    // one it remembers.
    std::string BaseUri;
    // Matches the headings to the registry as read (and brings it up to date
    // in memory); MatchConcepts when not given.
    std::function<ConceptMatch(ConceptRegistry& registry)> Match;
    // Where the SKOS goes: a file, replaced only once it is whole, or else
    // the sink. With neither, only the registry is brought up to date.
    wxString Output;
    PieceWriter Sink;
    // Called once the sink took the whole SKOS, before the registry is
    // written: false when what it holds back cannot be delivered.
    std::function<bool()> FinishSink;
    // The titles and the syntax of SKOS; the base URI is the registry's.
    SkosOptions Options;
    // Another export than SKOS, which needs no base URI (the registry keeps
    // the one it remembers).
    PublicationWriter Write;
};

enum class PublishingFailure
{
    None,
    BadTitle,           // Reason says what is wrong
    BadBaseUri,         // Reason says why; File is the registry that remembers it, empty when given
    NoBaseUri,          // none given, and the registry remembers none (SKOS)
    OutputIsInput,      // the output (File) is the thesaurus or its registry (Reason)
    RegistryNotLocked,  // Reason
    RegistryUnreadable, // Reason names the file and, where the text is wrong, its line
    OutputNotWritten,   // File (empty for the sink), Reason (may be empty)
    RegistryNotWritten, // File, Reason
};

struct Published
{
    PublishingFailure Failure = PublishingFailure::None;
    wxString File;
    wxString Reason;
    // The SKOS was written whole; with a sink, also when the registry then
    // could not be written.
    bool Exported = false;
    bool RegistrySaved = false;
    std::string BaseUri;
    ConceptMatch Match;
    // Identifiers of no heading, kept deprecated.
    size_t Deprecated = 0;
    // See Also lines that became no triple (SKOS).
    std::vector<UnexportedLine> Unexported;

    explicit operator bool() const { return Failure == PublishingFailure::None; }
};

// Publishes the headings (a pre-order list, as read or collected) as the
// publication says. A file output is replaced, and the registry written,
// only when both can be: the registry is written once the SKOS is whole on
// disk, right before the SKOS replaces the output, so a failure leaves both
// as they were (a rename refused after that leaves the registry written,
// which only holds identifiers nothing published). With a sink, the registry
// is written once the sink took the whole SKOS. Two publications of one
// registry, in two processes or threads, run one after the other.
Published PublishThesaurus(const HeadingList& headings, const Publication& publication);
