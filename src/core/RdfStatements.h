#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// RDF read statement by statement, whatever its syntax, by the parsers of
// libserd (Turtle, and so N-Triples) and raptor (RDF/XML): the statements
// stream out as they are read (Turtle parsed on a thread of its own, a few
// thousand statements ahead of the one at hand), and nothing more is kept.

enum class RdfInputSyntax
{
    Turtle, // N-Triples too, which is Turtle restricted
    RdfXml,
};

enum class RdfNodeKind
{
    Uri,
    Blank,
    Literal,
};

// One statement, its texts valid during the call only. URIs are absolute:
// prefixed names are expanded, relative ones resolved against the document's
// base or, without one, RdfDefaultBase.
struct RdfStatement
{
    std::string_view Subject;
    bool SubjectBlank = false;
    std::string_view Predicate;
    RdfNodeKind ObjectKind = RdfNodeKind::Uri;
    std::string_view Object;
    std::string_view Language; // of a literal; empty for none
    std::string_view Datatype; // of a literal; empty for none
};

// What a relative URI is resolved against in a document that names no base
// of its own: a URN, so that nothing reads it as a place to fetch.
constexpr std::string_view RdfDefaultBase = "urn:x-kzv-import:/";

// Gives up to size bytes of the input into buffer; 0 at its end.
using RdfSource = std::function<size_t(char* buffer, size_t size)>;

// The bytes as a source; they must outlive it.
RdfSource BytesSource(std::string_view bytes);

// Reads the bytes, handing each statement to sink (on the caller's thread, in
// the input's order), which stops the reading by giving false. False, with the first error ("line 12: ..."), when the
// bytes are not RDF of the syntax, or when the sink stopped. Nothing outside
// the bytes is ever read: no file, no network, no external entity.
bool ReadRdfStatements(std::string_view bytes, RdfInputSyntax syntax,
                       const std::function<bool(const RdfStatement&)>& sink, std::string& error);
// The same, the input pulled from source a piece at a time, so that it is
// never held whole; source may be called on another thread.
bool ReadRdfStatements(const RdfSource& source, RdfInputSyntax syntax,
                       const std::function<bool(const RdfStatement&)>& sink, std::string& error);
