#include "core/SkosWriter.h"

#include "core/HeadingLists.h"
#include "core/HugePages.h"
#include "core/PiecesInOrder.h"
#include "core/RecordText.h"
#include "core/TwoThreads.h"

#include <serd/serd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>

namespace
{

constexpr const char* Rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* Skos = "http://www.w3.org/2004/02/skos/core#";
constexpr const char* Dct = "http://purl.org/dc/terms/";
constexpr const char* Owl = "http://www.w3.org/2002/07/owl#";
constexpr const char* Xsd = "http://www.w3.org/2001/XMLSchema#";

// For each label of one language, the one heading that carries it. Open
// addressing over one array, each slot holding the label's text itself: a
// node per label would cost an allocation each at half a million, and
// looking the text up through its heading costs a cache miss a step.
constexpr size_t NoneOrSeveral = SIZE_MAX;

class UniqueLabels
{
public:
    UniqueLabels(const HeadingList& headings, const RecordText HeadingRecord::*label)
    {
        size_t capacity = 16;
        while (capacity < 2 * headings.size())
            capacity *= 2;
        // Looked up at random: huge pages spare the address cache.
        ReserveInHugePages(slots, capacity);
        slots.resize(capacity);
        mask = capacity - 1;
        for (size_t h = 0; h < headings.size(); ++h)
            if (const std::string_view text = (headings[h].Record->*label).View(); !text.empty())
            {
                Slot& slot = slots[Find(text, Hash(text))];
                if (slot.Data == nullptr)
                    slot = {text.data(), static_cast<uint32_t>(text.size()), static_cast<uint32_t>(h)};
                else
                    slot.Heading = Several;
            }
    }

    static size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }
    // Asks for the slot where a label of the hash is looked for first, so
    // that looking up several labels overlaps their cache misses.
    void Prefetch(size_t hash) const { __builtin_prefetch(&slots[Home(hash)]); }

    // The heading with the label; NoneOrSeveral when none or several carry it.
    size_t OnlyHeading(std::string_view text, size_t hash) const
    {
        const Slot& slot = slots[Find(text, hash)];
        return slot.Data == nullptr || slot.Heading == Several ? NoneOrSeveral : slot.Heading;
    }

private:
    static constexpr uint32_t Several = UINT32_MAX;
    struct Slot
    {
        const char* Data = nullptr; // null: empty
        uint32_t Size = 0;
        uint32_t Heading = 0;
    };

    size_t Home(size_t hash) const { return (hash ^ (hash >> 32)) & mask; }
    // The slot of the label, or the empty one where it would go.
    size_t Find(std::string_view text, size_t hash) const
    {
        for (size_t i = Home(hash);; i = (i + 1) & mask)
            if (const Slot& slot = slots[i];
                slot.Data == nullptr || (slot.Size == text.size() && std::string_view(slot.Data, slot.Size) == text))
                return i;
    }

    std::vector<Slot> slots;
    size_t mask = 0;
};

// What the See Also lines of one language name.
struct NamedByAlso
{
    std::vector<std::pair<uint32_t, uint32_t>> Pairs; // related both ways
    std::vector<UnexportedLine> Unexported;           // in the list's order
};

// For each heading, the index after its last descendant: the list holds
// each heading before its descendants.
std::vector<uint32_t> SubtreeEnds(const HeadingList& headings)
{
    std::vector<uint32_t> end(headings.size());
    for (size_t h = 0; h < headings.size(); ++h)
        end[h] = static_cast<uint32_t>(h + 1);
    for (size_t h = headings.size(); h-- > 0;)
        if (const int32_t parent = headings[h].Parent; parent >= 0)
            end[static_cast<size_t>(parent)] = std::max(end[static_cast<size_t>(parent)], end[h]);
    return end;
}

// Whether one of the two headings is above the other.
bool InLineage(const std::vector<uint32_t>& subtreeEnd, size_t a, size_t b)
{
    return a < b ? b < subtreeEnd[a] : a < subtreeEnd[b];
}

NamedByAlso NamedBy(const HeadingList& headings, const std::vector<uint32_t>& subtreeEnd,
                    const RecordText HeadingRecord::*label, const RecordText HeadingRecord::*also)
{
    NamedByAlso named;
    const UniqueLabels labels(headings, label);
    // Looked up a batch at a time, each slot asked for ahead: the lookups
    // are cache misses, which then overlap.
    struct Line
    {
        size_t Heading;
        std::string_view Text;
        size_t Hash;
    };
    std::array<Line, 32> batch;
    size_t batched = 0;
    auto lookUp = [&] {
        for (const Line& line : std::span(batch).first(batched))
        {
            const size_t other = labels.OnlyHeading(line.Text, line.Hash);
            // A heading above or below is already broader or narrower:
            // related as well would break SKOS's disjointness of the two.
            if (other == NoneOrSeveral || other == line.Heading || InLineage(subtreeEnd, line.Heading, other))
            {
                named.Unexported.push_back({line.Heading, std::string(line.Text)});
                continue;
            }
            named.Pairs.emplace_back(line.Heading, other);
            named.Pairs.emplace_back(other, line.Heading);
        }
        batched = 0;
    };
    for (size_t h = 0; h < headings.size(); ++h)
        ForEachLineUtf8((headings[h].Record->*also).View(), [&](std::string_view text) {
            const size_t hash = UniqueLabels::Hash(text);
            labels.Prefetch(hash);
            batch[batched++] = {h, text, hash};
            if (batched == batch.size())
                lookUp();
        });
    lookUp();
    return named;
}

// The related headings of each heading, both ways, each once and in the
// list's order; the See Also lines that name no heading, several, their
// own heading or one of its ancestors or descendants are what is not
// exported, a heading's Czech ones first. The two languages are looked up
// at the same time.
HeadingLists RelatedOf(const HeadingList& headings, std::vector<UnexportedLine>& unexported)
{
    const std::vector<uint32_t> subtreeEnd = SubtreeEnds(headings);
    NamedByAlso english;
    NamedByAlso czech;
    RunBeside([&] { english = NamedBy(headings, subtreeEnd, &HeadingRecord::EnLabel, &HeadingRecord::EnAlso); },
              [&] { czech = NamedBy(headings, subtreeEnd, &HeadingRecord::CzLabel, &HeadingRecord::CzAlso); });
    std::merge(std::make_move_iterator(czech.Unexported.begin()), std::make_move_iterator(czech.Unexported.end()),
               std::make_move_iterator(english.Unexported.begin()),
               std::make_move_iterator(english.Unexported.end()), std::back_inserter(unexported),
               [](const UnexportedLine& a, const UnexportedLine& b) { return a.Heading < b.Heading; });

    HeadingLists related = ListsOf(headings.size(), [&](const auto& put) {
        for (const NamedByAlso* named : {&czech, &english})
            for (const auto& [owner, member] : named->Pairs)
                put(owner, member);
    });
    // Each owner's few in the list's order, each once.
    size_t kept = 0;
    for (size_t owner = 0; owner + 1 < related.Start.size(); ++owner)
    {
        const auto first = related.Flat.begin() + related.Start[owner];
        const auto last = related.Flat.begin() + related.Start[owner + 1];
        std::sort(first, last);
        related.Start[owner] = static_cast<uint32_t>(kept);
        const auto end = std::copy(first, std::unique(first, last), related.Flat.begin() + kept);
        kept = static_cast<size_t>(end - related.Flat.begin());
    }
    related.Start.back() = static_cast<uint32_t>(kept);
    related.Flat.resize(kept);
    return related;
}

// "a>" < "b>": how N-Triples lines of the subjects <BASEa> and <BASEb> sort.
bool SubjectLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    if (const int order = a.substr(0, common).compare(b.substr(0, common)); order != 0)
        return order < 0;
    if (a.size() == b.size())
        return false;
    return a.size() < b.size() ? '>' < static_cast<unsigned char>(b[common])
                               : static_cast<unsigned char>(a[common]) < '>';
}

const uint8_t* Bytes(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

// A node of all of the text's bytes: serd's own constructor stops at a NUL,
// which a label may hold (serd's writer escapes it), and it decodes every
// character where the writer needs only their count, and for a literal
// whether it holds a line break or a quote (written as a long string).
SerdNode NodeOf(SerdType type, std::string_view text)
{
    size_t continuations = 0;
    for (const char c : text)
        continuations += (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    SerdNodeFlags flags = 0;
    if (type == SERD_LITERAL)
    {
        if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos)
            flags |= SERD_HAS_NEWLINE;
        if (text.find('"') != std::string_view::npos)
            flags |= SERD_HAS_QUOTE;
    }
    return {Bytes(text.data()), text.size(), text.size() - continuations, flags, type};
}

// An identifier that is a prefixed name's local part as it stands (c12):
// Turtle names its concept ":c12" without asking serd to find the prefix.
// Any other is left to serd, which abbreviates what it can.
bool IsPlainName(std::string_view id)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return !id.empty() && letter(id[0]) &&
           std::all_of(id.begin() + 1, id.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// A URI and its serd node, made once; in Turtle a predicate or class is
// written by its prefixed name (skos:narrower), which serd would otherwise
// look up for every statement.
class Term
{
public:
    explicit Term(std::string_view uri, std::string_view name = {}, std::string_view prefix = {})
        : uri(std::string(uri).append(name)),
          curie(prefix.empty() ? std::string() : std::string(prefix).append(":").append(name)),
          node(NodeOf(SERD_URI, this->uri)), curieNode(NodeOf(SERD_CURIE, curie))
    {
    }
    // The nodes point into the texts.
    Term(const Term&) = delete;
    Term& operator=(const Term&) = delete;

    const SerdNode& Node() const { return node; }
    const SerdNode& Node(RdfSyntax syntax) const
    {
        return syntax == RdfSyntax::Turtle && !curie.empty() ? curieNode : node;
    }

private:
    std::string uri;
    std::string curie;
    SerdNode node;
    SerdNode curieNode;
};

// The predicates and classes written, and the scheme.
struct Vocabulary
{
    explicit Vocabulary(const std::string& baseUri) : Scheme(baseUri) {}

    const Term Scheme;
    // A URI node: serd writes rdf:type as "a" only when given it so.
    const Term Type{Rdf, "type"};
    const Term Title{Dct, "title", "dct"};
    const Term HasTopConcept{Skos, "hasTopConcept", "skos"};
    const Term InScheme{Skos, "inScheme", "skos"};
    const Term PrefLabel{Skos, "prefLabel", "skos"};
    const Term AltLabel{Skos, "altLabel", "skos"};
    const Term TopConceptOf{Skos, "topConceptOf", "skos"};
    const Term Broader{Skos, "broader", "skos"};
    const Term Narrower{Skos, "narrower", "skos"};
    const Term Related{Skos, "related", "skos"};
    const Term Deprecated{Owl, "deprecated", "owl"};
    const Term Concept{Skos, "Concept", "skos"};
    const Term ConceptScheme{Skos, "ConceptScheme", "skos"};
    const Term Boolean{Xsd, "boolean"};
};

// The statements of a run of subjects, as one serd writer writes them.
class Statements
{
public:
    // With the prefix lines first when writePrefixes; a run without them
    // still abbreviates by the prefixes.
    Statements(const SkosOptions& options, bool writePrefixes) : options(options)
    {
        env = serd_env_new(nullptr);
        // Turtle in bulk: serd gathers its many small writes into pages.
        // N-Triples sorts each subject's lines, which must have come out.
        const auto style = options.Syntax == RdfSyntax::Turtle
                               ? static_cast<SerdStyle>(SERD_STYLE_ABBREVIATED | SERD_STYLE_CURIED | SERD_STYLE_BULK)
                               : static_cast<SerdStyle>(0);
        writer = serd_writer_new(options.Syntax == RdfSyntax::Turtle ? SERD_TURTLE : SERD_NTRIPLES, style, env,
                                 nullptr, &Statements::Write, this);
        // The base URI is the empty prefix: the concepts' URIs written as
        // ":c12" make the Turtle nearly half as large. serd abbreviates only
        // what stays a valid name, and writes the rest in full.
        if (options.Syntax == RdfSyntax::Turtle)
            for (const auto& [name, uri] : {std::pair{"", options.BaseUri.c_str()}, {"rdf", Rdf}, {"skos", Skos},
                                            {"dct", Dct}, {"owl", Owl}, {"xsd", Xsd}})
            {
                const SerdNode prefix = serd_node_from_string(SERD_LITERAL, Bytes(name));
                const SerdNode namespaceUri = serd_node_from_string(SERD_URI, Bytes(uri));
                serd_env_set_prefix(env, &prefix, &namespaceUri);
                if (writePrefixes)
                    serd_writer_set_prefix(writer, &prefix, &namespaceUri);
            }
    }
    ~Statements()
    {
        serd_writer_free(writer);
        serd_env_free(env);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    // The statements of one subject, named by the base URI and an
    // identifier: sorted among themselves for N-Triples.
    void Subject(std::string_view id)
    {
        EndSubject();
        subjectNode = ConceptNode(id, subject);
        subjectStart = text.size();
    }
    // A URI object, the base URI and an identifier.
    void Concept(const Term& predicate, std::string_view id) { Put(predicate, ConceptNode(id, object), nullptr, nullptr); }
    void Uri(const Term& predicate, const Term& uri) { Put(predicate, uri.Node(options.Syntax), nullptr, nullptr); }
    void Text(const Term& predicate, std::string_view literal, std::string_view language)
    {
        const SerdNode lang = NodeOf(SERD_LITERAL, language);
        Put(predicate, NodeOf(SERD_LITERAL, literal), nullptr, language.empty() ? nullptr : &lang);
    }
    void True(const Term& predicate, const Term& boolean)
    {
        Put(predicate, serd_node_from_string(SERD_LITERAL, Bytes("true")), &boolean.Node(), nullptr);
    }

    // Ends the statements: their text.
    std::string& Finish()
    {
        EndSubject();
        serd_writer_finish(writer);
        return text;
    }

private:
    void Put(const Term& predicate, const SerdNode& object, const SerdNode* datatype, const SerdNode* lang)
    {
        serd_writer_write_statement(writer, 0, nullptr, &subjectNode, &predicate.Node(options.Syntax), &object,
                                    datatype, lang);
    }

    // The concept of the identifier, its text kept in text: ":c12" in
    // Turtle where that is the name, else the base URI and the identifier.
    SerdNode ConceptNode(std::string_view id, std::string& text) const
    {
        if (options.Syntax == RdfSyntax::Turtle && IsPlainName(id))
            return NodeOf(SERD_CURIE, text.assign(":").append(id));
        return NodeOf(SERD_URI, text.assign(options.BaseUri).append(id));
    }

    static size_t Write(const void* bytes, size_t length, void* stream)
    {
        static_cast<Statements*>(stream)->text.append(static_cast<const char*>(bytes), length);
        return length;
    }

    // Sorts the subject's lines for N-Triples.
    void EndSubject()
    {
        if (options.Syntax != RdfSyntax::NTriples || text.size() == subjectStart)
            return;
        lines.clear();
        for (size_t start = subjectStart; start < text.size();)
        {
            const size_t end = std::min(text.find('\n', start), text.size() - 1);
            lines.push_back(std::string_view(text).substr(start, end - start + 1));
            start = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        sorted.clear();
        for (const std::string_view line : lines)
            sorted += line;
        text.replace(subjectStart, std::string::npos, sorted);
    }

    const SkosOptions& options;
    SerdEnv* env = nullptr;
    SerdWriter* writer = nullptr;
    std::string subject;
    SerdNode subjectNode = SERD_NODE_NULL;
    std::string object;
    std::string text;
    size_t subjectStart = 0;
    std::vector<std::string_view> lines;
    std::string sorted;
};

// What the statements of each subject are made of.
struct Thesaurus
{
    const HeadingList& Headings;
    const std::vector<std::string>& Ids;
    const ConceptRegistry& Registry;
    const SkosOptions& Options;
    const HeadingLists Children; // by parent + 1
    const HeadingLists Related;
    const Vocabulary Terms;
};

// A subject: the scheme, a heading, or the number of headings plus an
// entry of the registry.
constexpr size_t Scheme = SIZE_MAX;

std::string_view IdOf(const Thesaurus& thesaurus, size_t subject)
{
    const size_t count = thesaurus.Headings.size();
    return subject == Scheme ? std::string_view()
           : subject < count ? std::string_view(thesaurus.Ids[subject])
                             : thesaurus.Registry[subject - count].Id;
}

void WriteSubject(const Thesaurus& thesaurus, size_t subject, Statements& out)
{
    const Vocabulary& terms = thesaurus.Terms;
    const std::vector<std::string>& ids = thesaurus.Ids;
    const size_t count = thesaurus.Headings.size();
    out.Subject(IdOf(thesaurus, subject));
    if (subject == Scheme)
    {
        out.Uri(terms.Type, terms.ConceptScheme);
        for (const auto& [text, language] : thesaurus.Options.Titles)
            out.Text(terms.Title, text, language);
        for (const uint32_t h : thesaurus.Children.Range(0))
            out.Concept(terms.HasTopConcept, ids[h]);
        return;
    }
    out.Uri(terms.Type, terms.Concept);
    out.Uri(terms.InScheme, terms.Scheme);
    if (subject >= count)
    {
        const ConceptEntry entry = thesaurus.Registry[subject - count];
        if (!entry.CzLabel.empty())
            out.Text(terms.PrefLabel, entry.CzLabel, "cs");
        if (!entry.EnLabel.empty())
            out.Text(terms.PrefLabel, entry.EnLabel, "en");
        out.True(terms.Deprecated, terms.Boolean);
        return;
    }
    const size_t h = subject;
    const HeadingRecord& record = *thesaurus.Headings[h].Record;
    for (const auto& names :
         {std::tuple{&record.CzLabel, &record.CzSee, "cs"}, {&record.EnLabel, &record.EnSee, "en"}})
    {
        const std::string_view label = std::get<0>(names)->View();
        const std::string_view language = std::get<2>(names);
        if (!label.empty())
            out.Text(terms.PrefLabel, label, language);
        ForEachLineUtf8(std::get<1>(names)->View(), [&](std::string_view line) {
            if (line != label)
                out.Text(terms.AltLabel, line, language);
        });
    }
    if (const int32_t parent = thesaurus.Headings[h].Parent; parent < 0)
        out.Uri(terms.TopConceptOf, terms.Scheme);
    else
        out.Concept(terms.Broader, ids[static_cast<size_t>(parent)]);
    for (const uint32_t child : thesaurus.Children.Range(h + 1))
        out.Concept(terms.Narrower, ids[child]);
    for (const uint32_t other : thesaurus.Related.Range(h))
        out.Concept(terms.Related, ids[other]);
}

} // namespace

bool WriteSkos(const HeadingList& headings, const std::vector<std::string>& ids, const ConceptRegistry& registry,
               const SkosOptions& options, const std::function<bool(std::string_view)>& sink,
               std::vector<UnexportedLine>& unexported)
{
    const size_t count = headings.size();
    const Thesaurus thesaurus{headings,
                              ids,
                              registry,
                              options,
                              ChildrenOf(headings),
                              RelatedOf(headings, unexported),
                              Vocabulary(options.BaseUri)};

    // The subjects in the order written: the scheme, the headings, the
    // deprecated identifiers; N-Triples sorts them as their lines sort.
    std::vector<size_t> subjects;
    subjects.reserve(count + 1);
    subjects.push_back(Scheme);
    for (size_t h = 0; h < count; ++h)
        subjects.push_back(h);
    for (size_t e = 0; e < registry.Size(); ++e)
        if (registry[e].Deprecated)
            subjects.push_back(count + e);
    if (options.Syntax == RdfSyntax::NTriples)
        std::sort(subjects.begin(), subjects.end(), [&](size_t a, size_t b) {
            return SubjectLess(IdOf(thesaurus, a), IdOf(thesaurus, b));
        });

    // In runs, each written by a serd writer of its own, two at a time.
    constexpr size_t RunLength = 1024;
    const size_t runs = (subjects.size() + RunLength - 1) / RunLength;
    return MakePiecesInOrder(
        runs, 4,
        [&](size_t run) {
            Statements out(options, run == 0);
            const size_t first = run * RunLength;
            for (size_t i = first; i < std::min(first + RunLength, subjects.size()); ++i)
                WriteSubject(thesaurus, subjects[i], out);
            return std::move(out.Finish());
        },
        sink);
}
