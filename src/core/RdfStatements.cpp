/*
 * Parses Turtle with serd or RDF/XML with raptor and passes the triples to the caller's sink as
 * RdfStatement views. Both libraries push: their C callbacks get a state struct, SerdRead or
 * RaptorRead, through the void* handle, and note in it the first error or the sink's refusal,
 * which the reading function checks once the parser has returned. RDF/XML is read wholly on the
 * caller's thread. Turtle is parsed on a second thread that copies statements into batches, and
 * the caller's thread takes these from a queue and feeds the sink, so the sink never runs on the
 * parser's thread.
 */
#include "core/RdfStatements.h"

#include "core/BatchQueue.h"
#include "core/SharedLibrary.h"

#include <raptor2.h>
#include <serd/serd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// The first error, as "line N: what", with the line where one is known.
void KeepFirstError(std::string& error, long line, std::string_view what)
{
    // Later messages are dropped, so a callback can note the exact cause first and a general
    // complaint that follows from it does not replace it.
    if (!error.empty())
        return;
    std::string text(what);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    error = line > 0 ? "line " + std::to_string(line) + ": " + text : text;
}

// raptor, loaded when RDF/XML is first read.
struct RaptorLibrary
{
    // Declared first, so it is constructed before the function members below and destroyed after
    // them.
    SharedLibrary Library{KZV_RAPTOR_LIBRARY};
    KZV_LIBRARY_FUNCTION(raptor_new_world_internal)
    KZV_LIBRARY_FUNCTION(raptor_new_parser)
    KZV_LIBRARY_FUNCTION(raptor_new_uri_from_counted_string)
    KZV_LIBRARY_FUNCTION(raptor_world_open)
    KZV_LIBRARY_FUNCTION(raptor_parser_get_locator)
    KZV_LIBRARY_FUNCTION(raptor_parser_parse_abort)
    KZV_LIBRARY_FUNCTION(raptor_parser_parse_chunk)
    KZV_LIBRARY_FUNCTION(raptor_parser_parse_start)
    KZV_LIBRARY_FUNCTION(raptor_parser_set_option)
    KZV_LIBRARY_FUNCTION(raptor_parser_set_statement_handler)
    KZV_LIBRARY_FUNCTION(raptor_uri_as_counted_string)
    KZV_LIBRARY_FUNCTION(raptor_world_set_log_handler)
    KZV_LIBRARY_FUNCTION(raptor_free_world)
    KZV_LIBRARY_FUNCTION(raptor_free_parser)
    KZV_LIBRARY_FUNCTION(raptor_free_uri)
};

const RaptorLibrary& Raptor()
{
    // A local static is constructed once, at the first call, even with several threads calling;
    // reading Turtle never gets here.
    static const RaptorLibrary library;
    return library;
}

// ---- Turtle and N-Triples, by serd -------------------------------------

struct SerdRead
{
    const RdfSource* Source = nullptr;
    const std::function<bool(const RdfStatement&)>* Sink = nullptr;
    // The base and the prefixes declared so far. OnBase and OnPrefix change it while Expand reads
    // it, so a name is expanded by the declarations above it in the document.
    SerdEnv* Env = nullptr;
    std::string Error;
    // Set when the sink gave false, which tells a wanted stop from a syntax error.
    bool Stopped = false;
    // Reused for every statement: expanding a prefixed name allocates nothing.
    std::string Subject, Predicate, Object, Datatype;
};

size_t ReadPage(void* buffer, size_t size, size_t count, void* stream)
{
    // serd takes a page read short for the end of the input.
    SerdRead& read = *static_cast<SerdRead*>(stream);
    char* const out = static_cast<char*>(buffer);
    size_t filled = 0;
    // A source may give fewer bytes than asked for, so it is asked again until the page is full or
    // it gives 0.
    while (filled < size * count)
    {
        const size_t n = (*read.Source)(out + filled, size * count - filled);
        if (n == 0)
            break;
        filled += n;
    }
    return filled;
}

int PageError(void*)
{
    // An RdfSource has no error state to pass on: giving 0 simply ends the input.
    return 0;
}

std::string_view Text(const SerdNode& node)
{
    // The view borrows the node's buffer and must not outlive the node.
    return std::string_view(reinterpret_cast<const char*>(node.buf), node.n_bytes);
}

// The node as an absolute URI (or a blank node's "_:" name, or a literal's
// text) in text; false, with the error, for a prefix never declared.
bool Expand(SerdRead& read, const SerdNode& node, std::string& text)
{
    switch (node.type)
    {
    case SERD_CURIE: {
        SerdChunk prefix, suffix;
        if (serd_env_expand(read.Env, &node, &prefix, &suffix) != SERD_SUCCESS)
        {
            // No line is known here, so the message goes without one. The caller then returns a
            // syntax error to serd, and whatever serd reports after that does not replace this
            // message.
            KeepFirstError(read.Error, 0, "the prefix of " + std::string(Text(node)) + " is not declared");
            return false;
        }
        // With ex: declared as urn:x:, the name ex:cat gives the chunks "urn:x:" and "cat", joined
        // here to "urn:x:cat".
        text.assign(reinterpret_cast<const char*>(prefix.buf), prefix.len)
            .append(reinterpret_cast<const char*>(suffix.buf), suffix.len);
        return true;
    }
    case SERD_URI:
        if (serd_uri_string_has_scheme(node.buf))
            text.assign(Text(node));
        else
        {
            // The base is RdfDefaultBase until the document declares its own.
            SerdURI base;
            serd_env_get_base_uri(read.Env, &base);
            SerdNode resolved = serd_node_new_uri_from_node(&node, &base, nullptr);
            // The resolved node owns its buffer, so the text is copied out before the node is
            // freed.
            text.assign(Text(resolved));
            serd_node_free(&resolved);
        }
        return true;
    case SERD_BLANK:
        text.assign("_:").append(Text(node));
        return true;
    default:
        text.assign(Text(node));
        return true;
    }
}

SerdStatus OnBase(void* handle, const SerdNode* uri)
{
    return serd_env_set_base_uri(static_cast<SerdRead*>(handle)->Env, uri);
}

SerdStatus OnPrefix(void* handle, const SerdNode* name, const SerdNode* uri)
{
    return serd_env_set_prefix(static_cast<SerdRead*>(handle)->Env, name, uri);
}

SerdStatus OnStatement(void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                       const SerdNode* predicate, const SerdNode* object, const SerdNode* datatype,
                       const SerdNode* language)
{
    SerdRead& read = *static_cast<SerdRead*>(handle);
    // Each term has a string of its own because the statement views all of them at once.
    if (!Expand(read, *subject, read.Subject) || !Expand(read, *predicate, read.Predicate) ||
        !Expand(read, *object, read.Object))
        return SERD_ERR_BAD_SYNTAX;
    // The string still holds the datatype of an earlier statement, and a statement without one
    // must not inherit it.
    read.Datatype.clear();
    if (datatype && datatype->buf && !Expand(read, *datatype, read.Datatype))
        return SERD_ERR_BAD_SYNTAX;
    RdfStatement statement;
    statement.Subject = read.Subject;
    statement.SubjectBlank = subject->type == SERD_BLANK;
    statement.Predicate = read.Predicate;
    statement.ObjectKind = object->type == SERD_LITERAL ? RdfNodeKind::Literal
                           : object->type == SERD_BLANK ? RdfNodeKind::Blank
                                                        : RdfNodeKind::Uri;
    statement.Object = read.Object;
    statement.Language = language && language->buf ? Text(*language) : std::string_view();
    statement.Datatype = read.Datatype;
    if (!(*read.Sink)(statement))
    {
        // Noted before returning, since SERD_FAILURE alone does not tell ReadTurtle that it was
        // the sink that stopped.
        read.Stopped = true;
        return SERD_FAILURE;
    }
    return SERD_SUCCESS;
}

SerdStatus OnSerdError(void* handle, const SerdError* error)
{
    SerdRead& read = *static_cast<SerdRead*>(handle);
    va_list args;
    // The argument list belongs to serd and is used up by formatting, so a copy is formatted. A
    // message longer than 511 characters is cut by vsnprintf.
    va_copy(args, *error->args);
    char text[512];
    std::vsnprintf(text, sizeof text, error->fmt, args);
    va_end(args);
    KeepFirstError(read.Error, error->line, text);
    return error->status;
}

bool ReadTurtle(const RdfSource& source, const std::function<bool(const RdfStatement&)>& sink, std::string& error)
{
    SerdRead read;
    read.Source = &source;
    read.Sink = &sink;
    const SerdNode base = serd_node_from_substring(
        SERD_URI, reinterpret_cast<const uint8_t*>(RdfDefaultBase.data()), RdfDefaultBase.size());
    read.Env = serd_env_new(&base);
    SerdReader* reader = serd_reader_new(SERD_TURTLE, &read, nullptr, OnBase, OnPrefix, OnStatement, nullptr);
    // In strict mode serd refuses malformed input that it would otherwise tolerate.
    serd_reader_set_strict(reader, true);
    serd_reader_set_error_sink(reader, OnSerdError, &read);
    const SerdStatus status = serd_reader_read_source(reader, ReadPage, PageError, &read, nullptr, 1 << 16);
    // The reader goes before the environment, which its callbacks use through read.
    serd_reader_free(reader);
    serd_env_free(read.Env);
    // Checked before the errors, so that a refusal by the sink is reported as "stopped" whatever
    // status serd ended with.
    if (read.Stopped)
    {
        error = "stopped";
        return false;
    }
    // SERD_FAILURE is serd's mild status, not an error in itself. An error already noted fails the
    // reading even when the final status is a good one.
    if (!read.Error.empty() || (status != SERD_SUCCESS && status != SERD_FAILURE))
    {
        error = read.Error.empty() ? "not Turtle" : read.Error;
        return false;
    }
    return true;
}

// ---- RDF/XML, by raptor --------------------------------------------------

constexpr size_t Chunk = 1 << 16;

struct RaptorRead
{
    const std::function<bool(const RdfStatement&)>* Sink = nullptr;
    // Null until the parser is created. The log handler is set on the world before that, so
    // OnRaptorLog has to test it.
    raptor_parser* Parser = nullptr;
    std::string Error;
    bool Stopped = false;
    // Room for the "_:" names of blank nodes; URIs and literals are viewed where raptor keeps
    // them.
    std::string Subject, Object;
};

std::string_view UriText(raptor_uri* uri)
{
    size_t length = 0;
    const unsigned char* text = Raptor().raptor_uri_as_counted_string(uri, &length);
    return std::string_view(reinterpret_cast<const char*>(text), length);
}

// A subject's or object's text: a URI, "_:" and a blank node's name, or a
// literal's text.
std::string_view TermText(const raptor_term& term, std::string& blank)
{
    switch (term.type)
    {
    case RAPTOR_TERM_TYPE_URI:
        return UriText(term.value.uri);
    case RAPTOR_TERM_TYPE_BLANK:
        // Raptor gives the bare name, so the prefixed one has to be built in the caller's buffer,
        // and the view lasts until that buffer is next written.
        return blank.assign("_:").append(reinterpret_cast<const char*>(term.value.blank.string),
                                         term.value.blank.string_len);
    case RAPTOR_TERM_TYPE_LITERAL:
        return std::string_view(reinterpret_cast<const char*>(term.value.literal.string),
                                term.value.literal.string_len);
    default:
        return {};
    }
}

void OnRaptorStatement(void* handle, raptor_statement* triple)
{
    RaptorRead& read = *static_cast<RaptorRead*>(handle);
    // Triples that still arrive after the abort are dropped, so the sink is not called again once
    // it has given false.
    if (read.Stopped)
        return;
    RdfStatement statement;
    statement.Subject = TermText(*triple->subject, read.Subject);
    statement.SubjectBlank = triple->subject->type == RAPTOR_TERM_TYPE_BLANK;
    // A predicate in RDF is a URI, for which TermText leaves the buffer alone, so read.Object can
    // be lent here and used for the object below.
    statement.Predicate = TermText(*triple->predicate, read.Object);
    const raptor_term& object = *triple->object;
    statement.ObjectKind = object.type == RAPTOR_TERM_TYPE_LITERAL ? RdfNodeKind::Literal
                           : object.type == RAPTOR_TERM_TYPE_BLANK ? RdfNodeKind::Blank
                                                                   : RdfNodeKind::Uri;
    statement.Object = TermText(object, read.Object);
    if (object.type == RAPTOR_TERM_TYPE_LITERAL)
    {
        if (object.value.literal.language)
            statement.Language = std::string_view(reinterpret_cast<const char*>(object.value.literal.language),
                                                  object.value.literal.language_len);
        if (object.value.literal.datatype)
            statement.Datatype = UriText(object.value.literal.datatype);
    }
    if (!(*read.Sink)(statement))
    {
        read.Stopped = true;
        Raptor().raptor_parser_parse_abort(read.Parser);
    }
}

void OnRaptorLog(void* handle, raptor_log_message* message)
{
    // Warnings and notes do not make the reading fail.
    if (message->level < RAPTOR_LOG_LEVEL_ERROR)
        return;
    RaptorRead& read = *static_cast<RaptorRead*>(handle);
    // The XML parser's errors come without a place; the parser knows its line.
    const raptor_locator* locator =
        message->locator ? message->locator : read.Parser ? Raptor().raptor_parser_get_locator(read.Parser) : nullptr;
    KeepFirstError(read.Error, locator ? locator->line : 0, message->text ? message->text : "");
    // A document with an error is not read on: what follows may be read
    // wrongly.
    if (read.Parser)
        Raptor().raptor_parser_parse_abort(read.Parser);
}

bool ReadRdfXml(const RdfSource& source, const std::function<bool(const RdfStatement&)>& sink, std::string& error)
{
    if (!Raptor().Library.Loaded() || !Raptor().Library.Error().empty())
    {
        error = "the RDF/XML reader cannot start: " + Raptor().Library.Error();
        return false;
    }
    RaptorRead read;
    read.Sink = &sink;
    // raptor_new_world is a macro over this function, so this is the name to look up in the
    // library. The world is declared before the parser and the base URI and so is freed after
    // them, as both belong to it.
    const std::unique_ptr<raptor_world, decltype(&raptor_free_world)> world(Raptor().raptor_new_world_internal(RAPTOR_VERSION), Raptor().raptor_free_world);
    if (!world || Raptor().raptor_world_open(world.get()) != 0)
    {
        error = "the RDF/XML reader cannot start";
        return false;
    }
    // The handlers keep a pointer to read, which is declared above the world and so outlives it.
    Raptor().raptor_world_set_log_handler(world.get(), &read, OnRaptorLog);
    const std::unique_ptr<raptor_parser, decltype(&raptor_free_parser)> parser(
        Raptor().raptor_new_parser(world.get(), "rdfxml"), Raptor().raptor_free_parser);
    if (!parser)
    {
        error = "the RDF/XML reader cannot start";
        return false;
    }
    read.Parser = parser.get();
    // Outside input never makes the reader fetch or open anything.
    Raptor().raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_NET, nullptr, 1);
    Raptor().raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_FILE, nullptr, 1);
    Raptor().raptor_parser_set_option(parser.get(), RAPTOR_OPTION_LOAD_EXTERNAL_ENTITIES, nullptr, 0);
    Raptor().raptor_parser_set_statement_handler(parser.get(), &read, OnRaptorStatement);
    const std::unique_ptr<raptor_uri, decltype(&raptor_free_uri)> base(
        Raptor().raptor_new_uri_from_counted_string(world.get(), reinterpret_cast<const unsigned char*>(RdfDefaultBase.data()),
                                           RdfDefaultBase.size()),
        Raptor().raptor_free_uri);
    if (!base || Raptor().raptor_parser_parse_start(parser.get(), base.get()) != 0)
    {
        error = read.Error.empty() ? "the RDF/XML reader cannot start" : read.Error;
        return false;
    }
    const std::unique_ptr<char[]> chunk(new char[Chunk]);
    bool failed = false;
    size_t n = 0;
    do
    {
        // The end is told by a call with no bytes and the end flag set, which lets the parser
        // report an element left open. An input of 100,000 bytes, given in full chunks, goes in as
        // 65,536, then 34,464, then 0.
        n = source(chunk.get(), Chunk);
        failed = Raptor().raptor_parser_parse_chunk(parser.get(), reinterpret_cast<const unsigned char*>(chunk.get()), n,
                                           n == 0) != 0;
    } while (!failed && !read.Stopped && read.Error.empty() && n > 0);
    // Asked first, because the abort after a refusal may also make the chunk call fail.
    if (read.Stopped)
    {
        error = "stopped";
        return false;
    }
    if (failed || !read.Error.empty())
    {
        error = read.Error.empty() ? "not RDF/XML" : read.Error;
        return false;
    }
    return true;
}

// ---- Parsing on a thread of its own ---------------------------------------

// Statements parsed and not yet taken, their texts copied one after another.
class StatementBatch
{
public:
    // The size of a handover between the threads: 10,000 statements travel as two batches of 4,096
    // and a last one of 1,808.
    static constexpr size_t Statements = 4096;

    bool Full() const { return entries.size() >= Statements; }
    bool Empty() const { return entries.empty(); }
    void Clear()
    {
        // Clearing keeps the vector's capacity, so a batch used again need not grow afresh.
        entries.clear();
        texts.clear();
    }

    void Add(const RdfStatement& statement)
    {
        // The parser's views end with its callback, so the texts are copied.
        entries.push_back({Keep(statement.Subject), Keep(statement.Predicate), Keep(statement.Object),
                           Keep(statement.Language), Keep(statement.Datatype), statement.SubjectBlank,
                           statement.ObjectKind});
    }

    // Hands each statement to sink until it gives false.
    bool Give(const std::function<bool(const RdfStatement&)>& sink) const
    {
        // One statement serves the whole loop; all its fields are set again for each entry, so
        // nothing carries over. Its views point into texts and hold until Clear.
        RdfStatement statement;
        for (const Entry& entry : entries)
        {
            statement.Subject = View(entry.Subject);
            statement.SubjectBlank = entry.SubjectBlank;
            statement.Predicate = View(entry.Predicate);
            statement.ObjectKind = entry.ObjectKind;
            statement.Object = View(entry.Object);
            statement.Language = View(entry.Language);
            statement.Datatype = View(entry.Datatype);
            if (!sink(statement))
                return false;
        }
        return true;
    }

private:
    struct Piece
    {
        // Offsets and not views, because texts may move in memory as it grows.
        size_t Offset, Size;
    };
    struct Entry
    {
        Piece Subject, Predicate, Object, Language, Datatype;
        bool SubjectBlank;
        RdfNodeKind ObjectKind;
    };

    Piece Keep(std::string_view text)
    {
        texts.append(text);
        // The offset is worked out after the append: "ab" and then "cde" in an empty batch give
        // {0, 2} and {2, 3}.
        return {texts.size() - text.size(), text.size()};
    }
    std::string_view View(Piece piece) const { return std::string_view(texts).substr(piece.Offset, piece.Size); }

    std::vector<Entry> entries;
    std::string texts;
};

} // namespace

bool ReadRdfStatements(const RdfSource& source, RdfInputSyntax syntax,
                       const std::function<bool(const RdfStatement&)>& sink, std::string& error)
{
    // raptor's XML parser (libxml2) keeps state for each thread that it never
    // frees once raptor is done with it: RDF/XML is read on this thread.
    if (syntax == RdfInputSyntax::RdfXml)
        return ReadRdfXml(source, sink, error);
    // Parsing Turtle takes about as long as what the caller makes of the
    // statements: the parser runs on a thread of its own, in step with the
    // caller's.
    BatchQueue<StatementBatch> queue;
    // Set before the parser finishes, read once it has.
    bool read = false;
    // Written by the parser's thread without a lock, like read, and so left alone here until Take
    // has given null.
    std::string parseError;
    std::thread parser([&] {
        std::exception_ptr failure;
        try
        {
            auto batch = std::make_unique<StatementBatch>();
            read = ReadTurtle(
                source,
                [&](const RdfStatement& statement) {
                    batch->Add(statement);
                    // Adding goes on through the same pointer after a Put, so it counts on Put to
                    // leave a batch there. When Put gives false, that reaches ReadTurtle as a
                    // refusal by its sink.
                    return !batch->Full() || queue.Put(batch);
                },
                parseError);
            // Statements before an error are given as well, as a parser
            // on the caller's thread would have.
            if (!batch->Empty() && !queue.Put(batch))
            {
                // The last, partly filled batch was refused, so the input was not wholly handed
                // over even if it parsed well.
                read = false;
                parseError = "stopped";
            }
        }
        catch (...)
        {
            // An exception that left the thread's function would end the program, so it is caught
            // and handed to the queue.
            failure = std::current_exception();
        }
        queue.Finish(failure);
    });
    // The parser is stopped and waited for however the taking ends.
    struct Joined
    {
        BatchQueue<StatementBatch>& Queue;
        std::thread& Parser;
        ~Joined()
        {
            // Stop comes before join, which would otherwise wait on a parser whose batches nobody
            // takes any more. The guard is declared last and so runs first, while the queue and
            // the variables the parser writes still exist.
            Queue.Stop();
            Parser.join();
        }
    } joined{queue, parser};

    while (std::unique_ptr<StatementBatch> batch = queue.Take())
    {
        if (!batch->Give(sink))
        {
            // The parser may be some batches ahead by now, so the source can have been read well
            // past the statement refused.
            error = "stopped";
            return false;
        }
        // Emptied only after Give is done, as the sink's views point into the batch.
        batch->Clear();
        queue.Return(std::move(batch));
    }
    // After a good reading this empties error. ReadRdfXml leaves it as it was, so success is told
    // by the returned value and not by an empty error.
    error = parseError;
    return read;
}

RdfSource BytesSource(std::string_view bytes)
{
    // The lambda holds its own view and shortens it at each call: ten bytes asked for four at a
    // time give 4, 4, 2 and then 0. A copy of the source keeps a position of its own.
    return [bytes](char* buffer, size_t size) mutable {
        const size_t n = std::min(size, bytes.size());
        std::copy_n(bytes.data(), n, buffer);
        bytes.remove_prefix(n);
        return n;
    };
}

bool ReadRdfStatements(std::string_view bytes, RdfInputSyntax syntax,
                       const std::function<bool(const RdfStatement&)>& sink, std::string& error)
{
    // The temporary source lives until the call returns, and by then the parser's thread, which
    // refers to it, has been joined.
    return ReadRdfStatements(BytesSource(bytes), syntax, sink, error);
}
