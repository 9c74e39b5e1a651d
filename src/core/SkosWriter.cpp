#include "core/SkosWriter.h"

#include "core/RecordText.h"

#include <serd/serd.h>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_map>

namespace
{

constexpr const char* Rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* Skos = "http://www.w3.org/2004/02/skos/core#";
constexpr const char* Dct = "http://purl.org/dc/terms/";
constexpr const char* Owl = "http://www.w3.org/2002/07/owl#";
constexpr const char* Xsd = "http://www.w3.org/2001/XMLSchema#";

// Heading indexes by a label; several for a label that more headings carry.
using LabelIndex = std::unordered_map<std::string_view, std::vector<size_t>>;

LabelIndex IndexLabels(const HeadingList& headings, const RecordText HeadingRecord::*label)
{
    LabelIndex index;
    for (size_t h = 0; h < headings.size(); ++h)
        if (!(headings[h].Record->*label).empty())
            index[(headings[h].Record->*label).View()].push_back(h);
    return index;
}

class Statements
{
public:
    Statements(const SkosOptions& options, const std::function<bool(std::string_view)>& sink)
        : options(options), sink(sink)
    {
        env = serd_env_new(nullptr);
        const auto style = options.Syntax == RdfSyntax::Turtle
                               ? static_cast<SerdStyle>(SERD_STYLE_ABBREVIATED | SERD_STYLE_CURIED)
                               : static_cast<SerdStyle>(0);
        writer = serd_writer_new(options.Syntax == RdfSyntax::Turtle ? SERD_TURTLE : SERD_NTRIPLES, style, env,
                                 nullptr, &Statements::Write, this);
        if (options.Syntax == RdfSyntax::Turtle)
            for (const auto& [name, uri] : {std::pair{"rdf", Rdf}, {"skos", Skos}, {"dct", Dct}, {"owl", Owl},
                                            {"xsd", Xsd}})
            {
                const SerdNode prefix = serd_node_from_string(SERD_LITERAL, Bytes(name));
                const SerdNode namespaceUri = serd_node_from_string(SERD_URI, Bytes(uri));
                serd_env_set_prefix(env, &prefix, &namespaceUri);
                serd_writer_set_prefix(writer, &prefix, &namespaceUri);
            }
    }
    ~Statements()
    {
        serd_writer_free(writer);
        serd_env_free(env);
    }

    // The statements of one subject: sorted among themselves for N-Triples.
    void Subject(const std::string& uri)
    {
        EndSubject();
        subject = uri;
    }
    void Uri(const char* ns, const char* term, const std::string& object)
    {
        Put(ns, term, serd_node_from_substring(SERD_URI, Bytes(object.data()), object.size()), nullptr, nullptr);
    }
    void Text(const char* ns, const char* term, std::string_view text, const std::string& language)
    {
        const SerdNode lang = serd_node_from_substring(SERD_LITERAL, Bytes(language.data()), language.size());
        Put(ns, term, serd_node_from_substring(SERD_LITERAL, Bytes(text.data()), text.size()), nullptr,
            language.empty() ? nullptr : &lang);
    }
    void True(const char* ns, const char* term)
    {
        const std::string boolean = std::string(Xsd) + "boolean";
        const SerdNode type = serd_node_from_substring(SERD_URI, Bytes(boolean.data()), boolean.size());
        Put(ns, term, serd_node_from_string(SERD_LITERAL, Bytes("true")), &type, nullptr);
    }

    bool Finish()
    {
        EndSubject();
        serd_writer_finish(writer);
        return Flush();
    }

private:
    static const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

    void Put(const char* ns, const char* term, const SerdNode& object, const SerdNode* datatype,
             const SerdNode* lang)
    {
        const std::string predicate = std::string(ns) + term;
        const SerdNode s = serd_node_from_substring(SERD_URI, Bytes(subject.data()), subject.size());
        const SerdNode p = serd_node_from_substring(SERD_URI, Bytes(predicate.data()), predicate.size());
        serd_writer_write_statement(writer, 0, nullptr, &s, &p, &object, datatype, lang);
    }

    static size_t Write(const void* bytes, size_t length, void* stream)
    {
        auto* self = static_cast<Statements*>(stream);
        self->pending.append(static_cast<const char*>(bytes), length);
        if (self->options.Syntax == RdfSyntax::Turtle && self->pending.size() > (1u << 16))
            self->Flush();
        return length;
    }

    void EndSubject()
    {
        if (options.Syntax != RdfSyntax::NTriples || pending.empty())
            return;
        std::vector<std::string_view> lines;
        for (size_t start = 0; start < pending.size();)
        {
            const size_t end = pending.find('\n', start);
            lines.push_back(std::string_view(pending).substr(start, end - start + 1));
            start = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        std::string sorted;
        sorted.reserve(pending.size());
        for (const std::string_view line : lines)
            sorted += line;
        pending.swap(sorted);
        Flush();
    }

    bool Flush()
    {
        if (!pending.empty() && failed == false)
            failed = !sink(pending);
        pending.clear();
        return !failed;
    }

    const SkosOptions& options;
    const std::function<bool(std::string_view)>& sink;
    SerdEnv* env = nullptr;
    SerdWriter* writer = nullptr;
    std::string subject;
    std::string pending;
    bool failed = false;
};

} // namespace

bool IsUsableBaseUri(std::string_view uri)
{
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(uri[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(uri[i])) && uri[i] != '+' && uri[i] != '-' && uri[i] != '.')
            return false;
    for (const char c : uri)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || std::string_view("<>\"{}|\\^`").find(c) != std::string_view::npos)
            return false;
    return true;
}

bool WriteSkos(const HeadingList& headings, const std::vector<std::string>& ids, const ConceptRegistry& registry,
               const SkosOptions& options, const std::function<bool(std::string_view)>& sink,
               std::vector<UnexportedLine>& unexported)
{
    const std::string& scheme = options.BaseUri;
    auto uriOf = [&](size_t heading) { return options.BaseUri + ids[heading]; };

    // Children and related headings of each heading, top-level ones apart.
    std::vector<std::vector<size_t>> children(headings.size());
    std::vector<size_t> top;
    for (size_t h = 0; h < headings.size(); ++h)
        (headings[h].Parent < 0 ? top : children[static_cast<size_t>(headings[h].Parent)]).push_back(h);
    std::vector<std::vector<size_t>> related(headings.size());
    const LabelIndex czLabels = IndexLabels(headings, &HeadingRecord::CzLabel);
    const LabelIndex enLabels = IndexLabels(headings, &HeadingRecord::EnLabel);
    for (size_t h = 0; h < headings.size(); ++h)
        for (const auto& also : {std::pair{&HeadingRecord::CzAlso, &czLabels}, {&HeadingRecord::EnAlso, &enLabels}})
        {
            // Named, not bound: a lambda may not capture a structured binding everywhere.
            const LabelIndex& labels = *also.second;
            ForEachLineUtf8((headings[h].Record->*also.first).View(), [&](std::string_view line) {
                const auto named = labels.find(line);
                if (named == labels.end() || named->second.size() != 1 || named->second.front() == h)
                {
                    unexported.push_back({h, std::string(line)});
                    return;
                }
                related[h].push_back(named->second.front());
                related[named->second.front()].push_back(h);
            });
        }

    // The subjects in the order written: the scheme, the headings, the
    // deprecated identifiers; N-Triples sorts them as their lines sort.
    struct SubjectRef
    {
        std::string Uri;
        size_t Heading; // SIZE_MAX: the scheme; above the list: entry of the registry
    };
    std::vector<SubjectRef> subjects;
    subjects.reserve(headings.size() + 1);
    subjects.push_back({scheme, SIZE_MAX});
    for (size_t h = 0; h < headings.size(); ++h)
        subjects.push_back({uriOf(h), h});
    for (size_t e = 0; e < registry.Entries.size(); ++e)
        if (registry.Entries[e].Deprecated)
            subjects.push_back({options.BaseUri + registry.Entries[e].Id, headings.size() + e});
    if (options.Syntax == RdfSyntax::NTriples)
        std::sort(subjects.begin(), subjects.end(),
                  [](const SubjectRef& a, const SubjectRef& b) { return a.Uri + ">" < b.Uri + ">"; });

    Statements out(options, sink);
    const std::string conceptClass = std::string(Skos) + "Concept";
    for (const SubjectRef& subject : subjects)
    {
        out.Subject(subject.Uri);
        if (subject.Heading == SIZE_MAX)
        {
            out.Uri(Rdf, "type", std::string(Skos) + "ConceptScheme");
            for (const auto& [title, language] : options.Titles)
                out.Text(Dct, "title", title, language);
            for (const size_t h : top)
                out.Uri(Skos, "hasTopConcept", uriOf(h));
            continue;
        }
        out.Uri(Rdf, "type", conceptClass);
        out.Uri(Skos, "inScheme", scheme);
        if (subject.Heading >= headings.size())
        {
            const ConceptEntry& entry = registry.Entries[subject.Heading - headings.size()];
            if (!entry.CzLabel.empty())
                out.Text(Skos, "prefLabel", entry.CzLabel, "cs");
            if (!entry.EnLabel.empty())
                out.Text(Skos, "prefLabel", entry.EnLabel, "en");
            out.True(Owl, "deprecated");
            continue;
        }
        const size_t h = subject.Heading;
        const HeadingRecord& record = *headings[h].Record;
        for (const auto& names :
             {std::tuple{&record.CzLabel, &record.CzSee, "cs"}, {&record.EnLabel, &record.EnSee, "en"}})
        {
            const std::string_view label = std::get<0>(names)->View();
            const std::string language = std::get<2>(names);
            if (!label.empty())
                out.Text(Skos, "prefLabel", label, language);
            ForEachLineUtf8(std::get<1>(names)->View(), [&](std::string_view line) {
                if (line != label)
                    out.Text(Skos, "altLabel", line, language);
            });
        }
        if (headings[h].Parent < 0)
            out.Uri(Skos, "topConceptOf", scheme);
        else
            out.Uri(Skos, "broader", uriOf(static_cast<size_t>(headings[h].Parent)));
        for (const size_t child : children[h])
            out.Uri(Skos, "narrower", uriOf(child));
        std::sort(related[h].begin(), related[h].end());
        related[h].erase(std::unique(related[h].begin(), related[h].end()), related[h].end());
        for (const size_t other : related[h])
            out.Uri(Skos, "related", uriOf(other));
    }
    return out.Finish();
}
