#include "core/SkosWriter.h"

#include "core/RecordText.h"

#include <serd/serd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <tuple>
#include <functional>

namespace
{

constexpr const char* Rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* Skos = "http://www.w3.org/2004/02/skos/core#";
constexpr const char* Dct = "http://purl.org/dc/terms/";
constexpr const char* Owl = "http://www.w3.org/2002/07/owl#";
constexpr const char* Xsd = "http://www.w3.org/2001/XMLSchema#";

// For each label of one language, the one heading that carries it. Open
// addressing over one array: a node per label would cost an allocation each
// at half a million.
constexpr size_t NoneOrSeveral = SIZE_MAX;

class UniqueLabels
{
public:
    UniqueLabels(const HeadingList& headings, const RecordText HeadingRecord::*label)
        : headings(headings), label(label)
    {
        size_t capacity = 16;
        while (capacity < 2 * headings.size())
            capacity *= 2;
        slots.assign(capacity, Slot{});
        mask = capacity - 1;
        for (size_t h = 0; h < headings.size(); ++h)
            if (const std::string_view text = Text(h); !text.empty())
            {
                Slot& slot = slots[Find(text)];
                if (slot.Heading == Empty)
                    slot = {Hash(text), static_cast<uint32_t>(h), false};
                else
                    slot.Several = true;
            }
    }

    // The heading with the label; NoneOrSeveral when none or several carry it.
    size_t OnlyHeading(std::string_view text) const
    {
        const Slot& slot = slots[Find(text)];
        return slot.Heading == Empty || slot.Several ? NoneOrSeveral : slot.Heading;
    }

private:
    static constexpr uint32_t Empty = UINT32_MAX;
    struct Slot
    {
        uint32_t Hash = 0;
        uint32_t Heading = Empty;
        bool Several = false;
    };

    std::string_view Text(size_t heading) const { return (headings[heading].Record->*label).View(); }
    static uint32_t Hash(std::string_view text)
    {
        const size_t hash = std::hash<std::string_view>{}(text);
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }
    // The slot of the label, or the empty one where it would go.
    size_t Find(std::string_view text) const
    {
        const uint32_t hash = Hash(text);
        for (size_t i = hash & mask;; i = (i + 1) & mask)
            if (slots[i].Heading == Empty || (slots[i].Hash == hash && Text(slots[i].Heading) == text))
                return i;
    }

    const HeadingList& headings;
    const RecordText HeadingRecord::*label;
    std::vector<Slot> slots;
    size_t mask = 0;
};

// Lists of headings by heading, in one block: those of heading h at
// Flat[Start[h] .. Start[h + 1]).
struct HeadingLists
{
    std::vector<uint32_t> Start;
    std::vector<uint32_t> Flat;

    // From (owner, member) pairs sorted by owner.
    HeadingLists(size_t owners, const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
        : Start(owners + 1, 0), Flat(pairs.size())
    {
        for (const auto& [owner, member] : pairs)
            ++Start[owner + 1];
        for (size_t i = 1; i < Start.size(); ++i)
            Start[i] += Start[i - 1];
        for (size_t i = 0; i < pairs.size(); ++i)
            Flat[i] = pairs[i].second;
    }
    std::span<const uint32_t> Range(size_t owner) const
    {
        return {Flat.data() + Start[owner], Flat.data() + Start[owner + 1]};
    }
};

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

    // The statements of one subject, named by the base URI and an
    // identifier: sorted among themselves for N-Triples.
    void Subject(std::string_view id)
    {
        EndSubject();
        subject.assign(options.BaseUri).append(id);
        subjectStart = pending.size();
    }
    // A URI object, the base URI and an identifier.
    void Concept(const std::string& predicate, std::string_view id)
    {
        object.assign(options.BaseUri).append(id);
        Uri(predicate, object);
    }
    void Uri(const std::string& predicate, const std::string& uri)
    {
        Put(predicate, serd_node_from_substring(SERD_URI, Bytes(uri.data()), uri.size()), nullptr, nullptr);
    }
    void Text(const std::string& predicate, std::string_view text, std::string_view language)
    {
        const SerdNode lang = serd_node_from_substring(SERD_LITERAL, Bytes(language.data()), language.size());
        Put(predicate, serd_node_from_substring(SERD_LITERAL, Bytes(text.data()), text.size()), nullptr,
            language.empty() ? nullptr : &lang);
    }
    void True(const std::string& predicate)
    {
        static const std::string boolean = std::string(Xsd) + "boolean";
        const SerdNode type = serd_node_from_substring(SERD_URI, Bytes(boolean.data()), boolean.size());
        Put(predicate, serd_node_from_string(SERD_LITERAL, Bytes("true")), &type, nullptr);
    }

    bool Finish()
    {
        EndSubject();
        serd_writer_finish(writer);
        return Flush();
    }

private:
    static const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

    void Put(const std::string& predicate, const SerdNode& object, const SerdNode* datatype, const SerdNode* lang)
    {
        const SerdNode s = serd_node_from_substring(SERD_URI, Bytes(subject.data()), subject.size());
        const SerdNode p = serd_node_from_substring(SERD_URI, Bytes(predicate.data()), predicate.size());
        serd_writer_write_statement(writer, 0, nullptr, &s, &p, &object, datatype, lang);
    }

    static size_t Write(const void* bytes, size_t length, void* stream)
    {
        static_cast<Statements*>(stream)->pending.append(static_cast<const char*>(bytes), length);
        return length;
    }

    // Sorts the subject's lines for N-Triples, and hands on what is
    // written once there is enough of it.
    void EndSubject()
    {
        if (options.Syntax == RdfSyntax::NTriples && pending.size() > subjectStart)
        {
            lines.clear();
            for (size_t start = subjectStart; start < pending.size();)
            {
                const size_t end = pending.find('\n', start);
                lines.push_back(std::string_view(pending).substr(start, end - start + 1));
                start = end + 1;
            }
            std::sort(lines.begin(), lines.end());
            lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
            sorted.clear();
            for (const std::string_view line : lines)
                sorted += line;
            pending.replace(subjectStart, std::string::npos, sorted);
        }
        if (pending.size() > (1u << 16))
            Flush();
    }

    bool Flush()
    {
        if (!pending.empty() && failed == false)
            failed = !sink(pending);
        pending.clear();
        subjectStart = 0;
        return !failed;
    }

    const SkosOptions& options;
    const std::function<bool(std::string_view)>& sink;
    SerdEnv* env = nullptr;
    SerdWriter* writer = nullptr;
    std::string subject;
    std::string object;
    std::string pending;
    size_t subjectStart = 0;
    std::vector<std::string_view> lines;
    std::string sorted;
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
    const size_t count = headings.size();
    // Children of each heading, the top-level ones under the slot past the
    // last heading.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(count);
    for (size_t h = 0; h < count; ++h)
        pairs.emplace_back(headings[h].Parent < 0 ? count : static_cast<size_t>(headings[h].Parent), h);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const HeadingLists children(count + 1, pairs);

    // Related headings, both ways, each once.
    pairs.clear();
    {
        const UniqueLabels czLabels(headings, &HeadingRecord::CzLabel);
        const UniqueLabels enLabels(headings, &HeadingRecord::EnLabel);
        for (size_t h = 0; h < count; ++h)
            for (const auto& also :
                 {std::pair{&HeadingRecord::CzAlso, &czLabels}, {&HeadingRecord::EnAlso, &enLabels}})
            {
                // Named, not bound: a lambda may not capture a structured binding everywhere.
                const UniqueLabels& labels = *also.second;
                ForEachLineUtf8((headings[h].Record->*also.first).View(), [&](std::string_view line) {
                    const size_t named = labels.OnlyHeading(line);
                    if (named == NoneOrSeveral || named == h)
                    {
                        unexported.push_back({h, std::string(line)});
                        return;
                    }
                    pairs.emplace_back(h, named);
                    pairs.emplace_back(named, h);
                });
            }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    const HeadingLists related(count, pairs);
    pairs = {};

    // The subjects in the order written: the scheme, the headings, the
    // deprecated identifiers; N-Triples sorts them as their lines sort.
    constexpr size_t Scheme = SIZE_MAX;
    std::vector<size_t> subjects; // Scheme, a heading, or count + an entry of the registry
    subjects.reserve(count + 1);
    subjects.push_back(Scheme);
    for (size_t h = 0; h < count; ++h)
        subjects.push_back(h);
    for (size_t e = 0; e < registry.Size(); ++e)
        if (registry[e].Deprecated)
            subjects.push_back(count + e);
    auto idOf = [&](size_t subject) -> std::string_view {
        return subject == Scheme ? std::string_view() : subject < count ? ids[subject] : registry[subject - count].Id;
    };
    if (options.Syntax == RdfSyntax::NTriples)
        std::sort(subjects.begin(), subjects.end(),
                  [&](size_t a, size_t b) { return SubjectLess(idOf(a), idOf(b)); });

    const std::string type = std::string(Rdf) + "type";
    const std::string title = std::string(Dct) + "title";
    const std::string hasTopConcept = std::string(Skos) + "hasTopConcept";
    const std::string inScheme = std::string(Skos) + "inScheme";
    const std::string prefLabel = std::string(Skos) + "prefLabel";
    const std::string altLabel = std::string(Skos) + "altLabel";
    const std::string topConceptOf = std::string(Skos) + "topConceptOf";
    const std::string broader = std::string(Skos) + "broader";
    const std::string narrower = std::string(Skos) + "narrower";
    const std::string relatedTo = std::string(Skos) + "related";
    const std::string deprecated = std::string(Owl) + "deprecated";
    const std::string conceptClass = std::string(Skos) + "Concept";
    const std::string schemeClass = std::string(Skos) + "ConceptScheme";

    Statements out(options, sink);
    for (const size_t subject : subjects)
    {
        out.Subject(idOf(subject));
        if (subject == Scheme)
        {
            out.Uri(type, schemeClass);
            for (const auto& [text, language] : options.Titles)
                out.Text(title, text, language);
            for (const uint32_t h : children.Range(count))
                out.Concept(hasTopConcept, ids[h]);
            continue;
        }
        out.Uri(type, conceptClass);
        out.Uri(inScheme, options.BaseUri);
        if (subject >= count)
        {
            const ConceptEntry entry = registry[subject - count];
            if (!entry.CzLabel.empty())
                out.Text(prefLabel, entry.CzLabel, "cs");
            if (!entry.EnLabel.empty())
                out.Text(prefLabel, entry.EnLabel, "en");
            out.True(deprecated);
            continue;
        }
        const size_t h = subject;
        const HeadingRecord& record = *headings[h].Record;
        for (const auto& names :
             {std::tuple{&record.CzLabel, &record.CzSee, "cs"}, {&record.EnLabel, &record.EnSee, "en"}})
        {
            const std::string_view label = std::get<0>(names)->View();
            const std::string_view language = std::get<2>(names);
            if (!label.empty())
                out.Text(prefLabel, label, language);
            ForEachLineUtf8(std::get<1>(names)->View(), [&](std::string_view line) {
                if (line != label)
                    out.Text(altLabel, line, language);
            });
        }
        if (headings[h].Parent < 0)
            out.Uri(topConceptOf, options.BaseUri);
        else
            out.Concept(broader, ids[static_cast<size_t>(headings[h].Parent)]);
        for (const uint32_t child : children.Range(h))
            out.Concept(narrower, ids[child]);
        for (const uint32_t other : related.Range(h))
            out.Concept(relatedTo, ids[other]);
    }
    return out.Finish();
}
