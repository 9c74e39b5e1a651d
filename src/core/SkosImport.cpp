/*
 * Reads a SKOS vocabulary from a stream of RDF statements and turns the concepts of one scheme
 * into heading records, a registry of deprecated concepts and a list of what was lost.
 * ImportSkos() passes the statements to SkosImporter::Take(), which numbers the nodes and files
 * labels and relations by number, since a statement may come before the one that makes its subject
 * a concept. Finish() then chooses the scheme, gives its live concepts record numbers, and builds
 * texts, relations, parents and identifiers from the filed lists. Its steps empty those lists as
 * they go, so their order matters.
 */
#include "core/SkosImport.h"

#include "core/HugePages.h"
#include "core/RecordText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// The three namespaces keep their closing "#", because a property's full URI is made by appending
// the bare name to them.
constexpr std::string_view Rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view Skos = "http://www.w3.org/2004/02/skos/core#";
constexpr std::string_view Owl = "http://www.w3.org/2002/07/owl#";

// What a property of a concept says, as far as the thesaurus reads it.
enum class Property : uint8_t
{
    Type,
    PrefLabel,
    AltLabel,
    Broader,
    Narrower,
    Related,
    InScheme,
    TopConceptOf,
    HasTopConcept,
    Deprecated,
    Note,    // notes and definitions
    Mapping, // to concepts of other schemes
    Other,
};

struct KnownProperty
{
    std::string_view Namespace;
    std::string_view Name;
    Property Meaning;
};

// Notes and mappings are not imported. They are listed so that their loss is reported under its
// own kind and not as some other property.
constexpr KnownProperty KnownProperties[] = {
    {Rdf, "type", Property::Type},
    {Skos, "prefLabel", Property::PrefLabel},
    {Skos, "altLabel", Property::AltLabel},
    {Skos, "broader", Property::Broader},
    {Skos, "narrower", Property::Narrower},
    {Skos, "related", Property::Related},
    {Skos, "inScheme", Property::InScheme},
    {Skos, "topConceptOf", Property::TopConceptOf},
    {Skos, "hasTopConcept", Property::HasTopConcept},
    {Owl, "deprecated", Property::Deprecated},
    {Skos, "note", Property::Note},
    {Skos, "scopeNote", Property::Note},
    {Skos, "definition", Property::Note},
    {Skos, "example", Property::Note},
    {Skos, "historyNote", Property::Note},
    {Skos, "editorialNote", Property::Note},
    {Skos, "changeNote", Property::Note},
    {Skos, "exactMatch", Property::Mapping},
    {Skos, "closeMatch", Property::Mapping},
    {Skos, "broadMatch", Property::Mapping},
    {Skos, "narrowMatch", Property::Mapping},
    {Skos, "relatedMatch", Property::Mapping},
};

// A property as a report names it: "skos:scopeNote", or the URI in brackets.
std::string PropertyName(std::string_view uri)
{
    if (uri.starts_with(Skos))
        return "skos:" + std::string(uri.substr(Skos.size()));
    return "<" + std::string(uri) + ">";
}

// Compares two language tags without regard to ASCII case. The whole tag must agree: "EN" matches
// "en", but "en-GB" does not, as the sizes differ.
bool SameLanguage(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// The namespace of a URI: itself when it ends in "/" or "#", else up to and
// including its last "/" or "#".
std::string_view NamespaceOf(std::string_view uri)
{
    // "a/b#c" gives "a/b#" and "a/b/" gives itself. A text with neither sign gives an empty view.
    const size_t last = uri.find_last_of("/#");
    return last == std::string_view::npos ? std::string_view() : uri.substr(0, last + 1);
}

// Texts kept for the whole import in blocks that never move, so that views
// of them stay valid.
class TextStore
{
public:
    // Copies the text to the end of the newest block and returns a view of the copy. When the rest
    // of that block is too short, the rest is left unused and a new block begun; the vector may
    // move its pointers, but the characters stay where they are.
    std::string_view Keep(std::string_view text)
    {
        // The test for no blocks is needed for an empty text: 0 - 0 < 0 is false, and
        // blocks.back() would then be called on an empty vector.
        if (blocks.empty() || capacity - used < text.size())
        {
            // A text longer than BlockSize gets a block of exactly its own size, so one copy is
            // not split over two blocks.
            capacity = std::max<size_t>(BlockSize, text.size());
            // Not zeroed: every byte is written before it is read.
            blocks.emplace_back(new char[capacity]);
            PreferHugePages(blocks.back().get(), capacity);
            used = 0;
        }
        char* at = blocks.back().get() + used;
        std::copy(text.begin(), text.end(), at);
        used += text.size();
        return std::string_view(at, text.size());
    }

private:
    static constexpr size_t BlockSize = 4 << 20;
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t capacity = 0;
    size_t used = 0;
};

// Looks a std::string key up by a view, without making a string of it.
struct TextHash
{
    using is_transparent = void;
    // The standard gives a string and a view of the same characters the same hash, which is what
    // lets a view find a string key. The map's equality must be transparent too, hence its
    // std::equal_to<>.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The nodes (URIs and blank nodes) in the order they first came, each with
// its number. Open addressing over one array: a node of a hash map per URI
// would cost an allocation each at half a million.
class NodeTable
{
public:
    // Starts with 4096 slots. The size has to be a power of two, because the mask is the size less
    // one.
    NodeTable() { Resize(1 << 12); }

    // Returns the number of a URI, giving it the next one when it is new. The search goes slot by
    // slot from the hash's place and ends at the first empty slot, which exists because the table
    // is kept at most half full.
    uint32_t Number(std::string_view uri)
    {
        const size_t hash = Hash(uri);
        size_t i = hash & mask;
        for (; slots[i].Text != 0; i = (i + 1) & mask)
            if (Holds(slots[i], uri, hash))
                return slots[i].Number;
        const uint32_t number = static_cast<uint32_t>(uris.size());
        // The slot and the list both refer to the stored copy, so the table does not depend on how
        // long the caller's view lasts.
        const std::string_view kept = store.Keep(uri);
        uris.push_back(kept);
        slots[i] = SlotOf(kept, hash, number);
        // With 4096 slots the 2049th URI makes 4098 > 4096 and doubles the table. The new URI is
        // already in uris, so Grow() places it with the others.
        if (2 * uris.size() > slots.size())
            Grow();
        return number;
    }

    // The number of a URI seen, or -1.
    int64_t Find(std::string_view uri) const
    {
        // Follows the same path as Number(), but adds nothing when it meets an empty slot.
        const size_t hash = Hash(uri);
        for (size_t i = hash & mask; slots[i].Text != 0; i = (i + 1) & mask)
            if (Holds(slots[i], uri, hash))
                return slots[i].Number;
        return -1;
    }

    size_t Size() const { return uris.size(); }
    std::string_view Uri(uint32_t number) const { return uris[number]; }
    // Once all is read, only the URIs are needed.
    void ForgetLookups() { slots = {}; }

private:
    // A slot holds where the URI is, so that a lookup reads the slot and the
    // text and nothing between, and in the pointer's unused top bits bits of
    // the hash, so that a slot of another URI is mostly passed over without
    // reading its text. The slots lie in huge pages, which lookups at random
    // miss the address cache less in.
    struct Slot
    {
        // The address of a stored text is not null, so a slot in use cannot be taken for an empty
        // one.
        uint64_t Text = 0; // 0: empty
        uint32_t Size = 0;
        uint32_t Number = 0;
    };
    // The low 48 bits hold the address and the upper 16 the hash bits. This relies on the
    // addresses of the texts fitting in 48 bits.
    static constexpr uint64_t AddressBits = 48;
    static constexpr uint64_t AddressMask = (uint64_t{1} << AddressBits) - 1;

    static size_t Hash(std::string_view uri)
    {
        const size_t hash = std::hash<std::string_view>{}(uri);
        // Folds the higher bits into the low ones that the mask picks. The shift reaches no higher
        // than bit 34 of a 64-bit hash, so the 16 bits used by Tag() stay as they were.
        return hash ^ (hash >> 29);
    }
    // The two shifts clear the low 48 bits: the hash 0xABCD000000001234 gives the tag
    // 0xABCD000000000000, ready to be joined to an address.
    static uint64_t Tag(size_t hash) { return static_cast<uint64_t>(hash) >> AddressBits << AddressBits; }
    static Slot SlotOf(std::string_view text, size_t hash, uint32_t number)
    {
        return {reinterpret_cast<uintptr_t>(text.data()) | Tag(hash),
                static_cast<uint32_t>(text.size()), number};
    }
    static bool Holds(const Slot& slot, std::string_view uri, size_t hash)
    {
        // The tag and the size are compared first, as both are in the slot. The text is read from
        // memory when both agree, and it alone decides.
        return (slot.Text & ~AddressMask) == Tag(hash) && slot.Size == uri.size() &&
               std::string_view(reinterpret_cast<const char*>(slot.Text & AddressMask), slot.Size) == uri;
    }

    void Resize(size_t size)
    {
        // Emptied first so that resize() makes the whole range anew with zero slots. Entries left
        // from the smaller table would stand at places that the new mask does not lead to.
        slots = {};
        ReserveInHugePages(slots, size);
        slots.resize(size);
        mask = size - 1;
    }

    void Grow()
    {
        Resize(slots.size() * 2);
        // The places are worked out again from the URIs, as a slot holds just the top bits of its
        // hash. The URIs are distinct, so looking for an empty slot is enough.
        for (uint32_t n = 0; n < uris.size(); ++n)
        {
            const size_t hash = Hash(uris[n]);
            size_t i = hash & mask;
            while (slots[i].Text != 0)
                i = (i + 1) & mask;
            slots[i] = SlotOf(uris[n], hash, n);
        }
    }

    std::vector<Slot> slots;
    size_t mask = 0;
    std::vector<std::string_view> uris;
    TextStore store;
};

// A text kept in the importer's text store.
using Span = std::string_view;

// Bits that are combined in NodeData::Flags: a concept with a Czech preferred label has 1 | 8 = 9.
// The two label bits say that a first label was taken, even if its text is empty.
enum NodeFlag : uint8_t
{
    IsConcept = 1,
    IsScheme = 2,
    IsDeprecated = 4,
    HasCzech = 8,
    HasEnglish = 16,
};

// The first preferred label of each language is kept where the heading's
// will be, so that making the heading copies nothing.
struct NodeData
{
    RecordText Czech, English;
    uint8_t Flags = 0;
};

// A label of a node: Language 0 Czech, 1 English.
struct NodeLabel
{
    uint32_t Node;
    uint8_t Language;
    Span Text;
};

// Two node numbers whose order depends on the list they are in. For related concepts the order
// means nothing, as AddRelated() enters both directions.
struct NodePair
{
    uint32_t First, Second;
};

// What a statement of a node says that the thesaurus cannot hold, counted
// once the concepts are known.
struct LossKey
{
    ImportLossKind Kind;
    std::string Detail;
    // Orders by kind and then by detail, which is the order in which the counted losses are
    // reported.
    auto operator<=>(const LossKey&) const = default;
};

// Stands for no node, no record or no loss key, depending on what the number counts.
constexpr uint32_t None = UINT32_MAX;

// Holds the state of one import. Take() gets the statements, then Finish() is called once. The
// options and the result are kept by reference and must outlive the importer, and the result's
// Records must be empty at the start, because record numbers are used as indexes into them.
class SkosImporter
{
public:
    SkosImporter(const ImportOptions& options, ImportedThesaurus& out) : options(options), out(out)
    {
        // The known properties start with no loss key. They get one if a statement of theirs
        // cannot be used.
        for (const KnownProperty& known : KnownProperties)
            properties.emplace(std::string(known.Namespace).append(known.Name), Known{known.Meaning, None});
        concept_ = std::string(Skos).append("Concept");
        conceptScheme = std::string(Skos).append("ConceptScheme");
    }

    // Files one statement and returns true in every case. A statement that leaves the switch by
    // break is counted as a loss; that includes a property that is read but has the wrong kind of
    // object, such as a skos:broader with a literal, which is then reported as an other property.
    bool Take(const RdfStatement& statement)
    {
        // Runs of one property (a concept's narrower ones) look it up once.
        if (lastProperty == nullptr || lastPredicate != statement.Predicate)
        {
            auto found = properties.find(statement.Predicate);
            // An unknown predicate is entered as Other, so that later statements with it find the
            // same entry and the loss key kept there.
            if (found == properties.end())
                found = properties.emplace(std::string(statement.Predicate), Known{Property::Other, None}).first;
            lastProperty = &found->second;
            // Refers to the map's own key and not to the statement's text, which may be gone by
            // the next call.
            lastPredicate = found->first;
        }
        Known& property = *lastProperty;
        const uint32_t subject = CachedNode(statement.Subject, lastSubject);
        const bool uriObject = statement.ObjectKind != RdfNodeKind::Literal;
        switch (property.Meaning)
        {
        case Property::Type:
            if (uriObject && statement.Object == concept_)
                nodes[subject].Flags |= IsConcept;
            else if (uriObject && statement.Object == conceptScheme)
                nodes[subject].Flags |= IsScheme;
            return true;
        // A label has to be a literal. One given as a URI or a blank node is counted as a loss
        // below.
        case Property::PrefLabel:
        case Property::AltLabel:
            if (uriObject)
                break;
            Label(subject, property.Meaning == Property::PrefLabel, statement);
            return true;
        case Property::Broader:
        case Property::Narrower:
        case Property::Related:
            if (!uriObject)
                break;
            {
                // Numbering the object may add to nodes and move its elements, so numbers are kept
                // here and not references.
                const uint32_t object = Node(statement.Object);
                if (property.Meaning == Property::Related)
                    related.push_back({subject, object});
                else if (property.Meaning == Property::Broader)
                    broader.push_back({subject, object});
                else
                    broader.push_back({object, subject});
            }
            return true;
        case Property::InScheme:
        case Property::TopConceptOf:
        case Property::HasTopConcept:
            if (!uriObject)
                break;
            {
                // For hasTopConcept the object is a concept and not a scheme. Remembering it is
                // still correct, because CachedNode() compares the URI before it uses the number.
                const uint32_t object = CachedNode(statement.Object, lastScheme);
                const NodePair member =
                    property.Meaning == Property::HasTopConcept ? NodePair{object, subject} : NodePair{subject, object};
                // Being named as a scheme is enough to count as one, even where no type statement
                // says so.
                nodes[member.Second].Flags |= IsScheme;
                members.push_back(member);
            }
            return true;
        case Property::Deprecated:
            // Both spellings of a true boolean are taken. Another value leaves the flag alone and
            // does not clear one set earlier.
            if (!uriObject && (statement.Object == "true" || statement.Object == "1"))
                nodes[subject].Flags |= IsDeprecated;
            return true;
        case Property::Note:
        case Property::Mapping:
        case Property::Other:
            break;
        }
        // Counted, for the concepts, once they are known.
        if (property.Loss == None)
        {
            property.Loss = static_cast<uint32_t>(lossKeys.size());
            lossKeys.push_back({property.Meaning == Property::Note      ? ImportLossKind::Note
                                : property.Meaning == Property::Mapping ? ImportLossKind::Mapping
                                                                        : ImportLossKind::OtherProperty,
                                PropertyName(statement.Predicate)});
        }
        // The hash stands in for the object's text, which need not be kept. Finish() takes
        // statements with equal node, key and hash as one.
        deferred.push_back({subject, property.Loss, std::hash<std::string_view>{}(statement.Object)});
        if (uriObject)
            Node(statement.Object);
        return true;
    }

    // Turns what Take() filed into the result. It returns false with the error set when no scheme
    // can be chosen, when there is no concept, or when the chosen scheme has none. In the last
    // case concepts of other schemes have already been added to the losses.
    bool Finish(std::string& error)
    {
        // Stays -1 when the input has no scheme; the concepts are then taken without regard to
        // one.
        int64_t scheme = -1;
        if (!ChooseScheme(scheme, error))
            return false;
        // Has to follow ChooseScheme(), which still looks the wanted scheme up by its URI.
        table.ForgetLookups();

        // The concepts of the scheme: those in it, and those in none.
        std::vector<uint8_t> membership(nodes.size(), 0); // 1: in some scheme, 2: in the chosen one
        for (const NodePair& member : members)
            membership[member.First] |= member.Second == scheme ? 3 : 1;
        members = {};
        // None marks the nodes that get no heading: deprecated concepts, those of other schemes,
        // and nodes that are not concepts.
        std::vector<uint32_t> recordOf(nodes.size(), None);
        std::vector<uint32_t> headings; // node by record
        std::vector<uint32_t> deprecated;
        size_t concepts = 0;
        for (uint32_t n = 0; n < nodes.size(); ++n)
        {
            if (!(nodes[n].Flags & IsConcept))
                continue;
            ++concepts;
            // Tested before deprecation, so a deprecated concept of another scheme is reported as
            // belonging elsewhere and does not reach the registry.
            if (scheme >= 0 && membership[n] == 1)
                out.Losses.push_back(Loss(ImportLossKind::OtherScheme, n));
            else if (nodes[n].Flags & IsDeprecated)
                deprecated.push_back(n);
            else
            {
                recordOf[n] = static_cast<uint32_t>(headings.size());
                headings.push_back(n);
            }
        }
        if (concepts == 0)
        {
            error = "no SKOS concept (skos:Concept) in the file";
            return false;
        }
        // There are concepts, yet none was kept, so they were left out for their scheme. The
        // scheme number is therefore not -1 here and can be used to name it.
        if (headings.empty() && deprecated.empty())
        {
            error = "no concept of the scheme <" + std::string(table.Uri(static_cast<uint32_t>(scheme))) + ">";
            return false;
        }
        membership = {};

        // Must come before AddRelated() and LabelOrUri(), as both read labels from the finished
        // records.
        MakeRecords(headings, recordOf);
        // Each once: a statement given twice is one statement.
        std::set<std::tuple<uint32_t, uint8_t, std::string_view>> secondsReported;
        // Differing preferred labels of headings are reported here. Those of deprecated and left
        // out concepts are passed over.
        for (const NodeLabel& second : secondLabels)
            if (recordOf[second.Node] != None &&
                secondsReported.emplace(second.Node, second.Language, second.Text).second)
                out.Losses.push_back(Loss(ImportLossKind::SecondLabel, second.Node,
                                          second.Language == 1 ? "en" : "cs", std::string(second.Text)));
        secondsReported = {};
        secondLabels = {};
        AddRelated(recordOf);
        related = {};

        // The first broader heading of each; the others are reported.
        std::vector<int32_t> parents(headings.size(), -1);
        std::vector<uint32_t> firstBroader(nodes.size(), None);
        for (const NodePair& pair : broader)
        {
            // Takes the first broader concept stated, whatever it is, while parents takes the
            // first that is a heading. If X has a deprecated D and then a heading H, firstBroader
            // is D and the parent is H.
            if (firstBroader[pair.First] == None)
                firstBroader[pair.First] = pair.Second;
            if (const uint32_t record = recordOf[pair.First];
                record != None && parents[record] < 0 && recordOf[pair.Second] != None)
                parents[record] = static_cast<int32_t>(recordOf[pair.Second]);
        }
        std::set<std::pair<uint32_t, uint32_t>> reported;
        // A second pass is needed because the parent may be stated after a broader concept that
        // could not be used. With D and H as above, D is reported as a second broader one; without
        // H it would be an unknown one.
        for (const NodePair& pair : broader)
        {
            const uint32_t record = recordOf[pair.First];
            if (record == None ||
                (parents[record] >= 0 && headings[static_cast<size_t>(parents[record])] == pair.Second) ||
                !reported.emplace(pair.First, pair.Second).second)
                continue;
            const ImportLossKind kind =
                parents[record] < 0 ? ImportLossKind::UnknownBroader : ImportLossKind::SecondBroader;
            out.Losses.push_back(Loss(kind, pair.First, {}, LabelOrUri(pair.Second, recordOf)));
        }
        reported = {};
        broader = {};

        // Needs the deprecated concepts' labels in nodes as well as recordOf and firstBroader, so
        // it runs before these are emptied.
        std::vector<std::string> ids = Identifiers(scheme, headings, deprecated, recordOf, firstBroader);

        // Counted by the headings' statements, each once (a statement given
        // twice is one), named by the first heading that has one.
        std::map<LossKey, std::pair<size_t, uint32_t>> counted;
        // Done before the sort, while the statements are still in input order, so that the first
        // heading met is the one named. The count starts at 0 and is added up after the duplicates
        // are gone.
        for (const Deferred& statement : deferred)
            if (recordOf[statement.Node] != None)
                counted.try_emplace(lossKeys[statement.Key], 0, statement.Node);
        std::erase_if(deferred, [&](const Deferred& statement) { return recordOf[statement.Node] == None; });
        // Sorting by node, key and hash puts equal statements side by side, as std::unique drops
        // only neighbours.
        std::sort(deferred.begin(), deferred.end());
        deferred.erase(std::unique(deferred.begin(), deferred.end()), deferred.end());
        for (const Deferred& statement : deferred)
            ++counted[lossKeys[statement.Key]].first;
        deferred = {};
        for (const auto& [key, counts] : counted)
        {
            ImportLoss loss = Loss(key.Kind, counts.second, key.Detail);
            loss.Count = counts.first;
            out.Losses.push_back(std::move(loss));
        }

        // What is left to place the headings: their parents and identifiers.
        firstBroader = {};
        recordOf = {};
        nodes = {};
        texts = {};

        // Loss() marks its entries as concerning a concept. Those added by the next call do not
        // pass through it, so they are marked afterwards from this place on.
        const size_t before = out.Losses.size();
        // The callback names a heading by its URI when asked, which is why the node table and the
        // headings are still kept.
        ArrangeImportedHeadings(std::move(parents), ids,
                                [&](size_t record) { return std::string(table.Uri(headings[record])); }, out);
        for (size_t i = before; i < out.Losses.size(); ++i)
            out.Losses[i].Concept = true;
        return true;
    }

private:
    struct Known
    {
        Property Meaning;
        uint32_t Loss; // for the properties not read: the key of their loss
    };

    // Keeps nodes in step with the table: a number equal to the size of nodes is a new one and
    // gets its element. URIs must be numbered through here, and references into nodes do not
    // survive the call.
    uint32_t Node(std::string_view uri)
    {
        const uint32_t n = table.Number(uri);
        if (n == nodes.size())
            nodes.emplace_back();
        return n;
    }
    // A subject's statements mostly come together, and many name one
    // object (the scheme): the last of each is remembered.
    uint32_t CachedNode(std::string_view uri, uint32_t& last)
    {
        // The test for None comes first, since it is no index into the table.
        if (last == None || table.Uri(last) != uri)
            last = Node(uri);
        return last;
    }

    Span Keep(std::string_view text) { return texts.Keep(text); }

    // Files a label by its language. One in a language not imported is deferred as a loss, an
    // alternative is kept for its See line, and the first preferred one becomes the node's label.
    void Label(uint32_t node, bool preferred, const RdfStatement& statement)
    {
        // Czech is tested first, so it wins if both options name the same language.
        const int language = SameLanguage(statement.Language, options.CzechLanguage)     ? 0
                             : SameLanguage(statement.Language, options.EnglishLanguage) ? 1
                                                                                         : -1;
        if (language < 0)
        {
            // Lowered so that "DE" and "de" are counted under one key.
            std::string tag(statement.Language);
            std::transform(tag.begin(), tag.end(), tag.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
            auto [found, added] = otherLanguages.try_emplace(tag, static_cast<uint32_t>(lossKeys.size()));
            if (added)
                lossKeys.push_back({ImportLossKind::OtherLanguage, tag});
            // The key does not say which property was used, so a preferred and an alternative
            // label with the same text and language count as one loss.
            deferred.push_back({node, found->second, std::hash<std::string_view>{}(statement.Object)});
            return;
        }
        if (!preferred)
        {
            alternatives.push_back({node, static_cast<uint8_t>(language), Keep(statement.Object)});
            return;
        }
        NodeData& data = nodes[node];
        const uint8_t has = language == 0 ? HasCzech : HasEnglish;
        RecordText& label = language == 0 ? data.Czech : data.English;
        // The flag decides and not an empty label, so an empty first label still makes a later,
        // different one a second label. A repetition of the same text is dropped without a report.
        if (!(data.Flags & has))
        {
            data.Flags |= has;
            label = RecordText::FromUtf8(statement.Object);
        }
        else if (label.View() != statement.Object)
            secondLabels.push_back({node, static_cast<uint8_t>(language), Keep(statement.Object)});
    }

    ImportLoss Loss(ImportLossKind kind, uint32_t node, std::string detail = {}, std::string text = {}) const
    {
        ImportLoss loss{kind, std::string(table.Uri(node)), std::move(detail), std::move(text), 1};
        loss.Concept = true;
        return loss;
    }

    // A concept as a report names it: its Czech label as the heading has it,
    // or else its URI.
    std::string LabelOrUri(uint32_t node, const std::vector<uint32_t>& recordOf) const
    {
        // MakeRecords() has moved a heading's label out of nodes and may have changed it, so the
        // record is asked first. Concepts without a record still have theirs in nodes.
        if (recordOf[node] != None)
            if (const std::string_view label = out.Records[recordOf[node]].CzLabel.View(); !label.empty())
                return std::string(label);
        if (nodes[node].Flags & HasCzech)
            return std::string(nodes[node].Czech.View());
        return "<" + std::string(table.Uri(node)) + ">";
    }

    // A scheme named in the options must be in the input and be known as a scheme. With none
    // named, a single scheme is taken, no scheme is accepted and leaves -1, and several are an
    // error that lists them.
    bool ChooseScheme(int64_t& scheme, std::string& error) const
    {
        if (!options.Scheme.empty())
        {
            scheme = table.Find(options.Scheme);
            // Finding the URI is not enough: it may be that of a concept or of some other object.
            if (scheme >= 0 && (nodes[static_cast<size_t>(scheme)].Flags & IsScheme))
                return true;
            error = "no concept scheme <" + options.Scheme + "> in the file";
            if (const std::string list = SchemeList(); !list.empty())
                error += "; its schemes: " + list;
            return false;
        }
        size_t count = 0;
        for (uint32_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].Flags & IsScheme)
            {
                scheme = n;
                ++count;
            }
        if (count <= 1)
            return true;
        error = "several concept schemes, and none chosen: " + SchemeList();
        return false;
    }

    std::string SchemeList() const
    {
        std::string list;
        size_t listed = 0, more = 0;
        for (uint32_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].Flags & IsScheme)
            {
                // The first ten are written out and the rest counted. With twelve, the eleventh
                // sets more, which stops the writing, and the ending is " and 2 more".
                if (listed++ == 10)
                    ++more;
                else if (more == 0)
                    list += (list.empty() ? "<" : ", <") + std::string(table.Uri(n)) + ">";
            }
        if (listed > 10)
            list += " and " + std::to_string(listed - 10) + " more";
        return list;
    }

    // A text of a heading, changed where its line cannot hold it.
    RecordText Storable(RecordText&& text, uint32_t node)
    {
        bool wasChanged = false;
        const std::string_view storable = StorableText(text.View(), changed, wasChanged);
        if (!wasChanged)
            return std::move(text);
        // The report gets the text as it was read, while the record gets the changed one.
        out.Losses.push_back(Loss(ImportLossKind::ChangedText, node, {}, std::string(text.View())));
        return RecordText::FromUtf8(storable);
    }

    // The headings' labels and See lines, in the order of the input.
    void MakeRecords(const std::vector<uint32_t>& headings, const std::vector<uint32_t>& recordOf)
    {
        // Each heading's alternative labels together, in the order read.
        std::vector<uint32_t> start(headings.size() + 1, 0);
        for (const NodeLabel& label : alternatives)
            if (recordOf[label.Node] != None)
                ++start[recordOf[label.Node] + 1];
        for (size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        std::vector<uint32_t> grouped(start.back());
        {
            // A copy serves as the next free place of each heading, because start is still needed
            // to find the groups afterwards.
            std::vector<uint32_t> filled(start.begin(), start.end() - 1);
            for (size_t a = 0; a < alternatives.size(); ++a)
                if (const uint32_t record = recordOf[alternatives[a].Node]; record != None)
                    grouped[filled[record]++] = static_cast<uint32_t>(a);
        }
        std::string lines[2];
        for (size_t record = 0; record < headings.size(); ++record)
        {
            const uint32_t node = headings[record];
            NodeData& data = nodes[node];
            // One record is added per heading, with or without labels, so that its index stays
            // equal to the number in recordOf.
            HeadingRecord& heading = out.Records.emplace_back();
            if (data.Flags & HasCzech)
                heading.CzLabel = Storable(std::move(data.Czech), node);
            if (data.Flags & HasEnglish)
                heading.EnLabel = Storable(std::move(data.English), node);
            lines[0].clear();
            lines[1].clear();
            size_t counts[2] = {0, 0};
            for (uint32_t g = start[record]; g < start[record + 1]; ++g)
            {
                const NodeLabel& label = alternatives[grouped[g]];
                // A statement given twice is one statement.
                if (std::any_of(grouped.begin() + start[record], grouped.begin() + g, [&](uint32_t earlier) {
                        return alternatives[earlier].Language == label.Language &&
                               alternatives[earlier].Text == label.Text;
                    }))
                    continue;
                bool wasChanged = false;
                const std::string_view text = StorableText(label.Text, changed, wasChanged);
                if (wasChanged)
                    out.Losses.push_back(Loss(ImportLossKind::ChangedText, node, {}, std::string(label.Text)));
                // The count decides on the line break and not an empty string, so an empty first
                // label still has its own line. "a" and "b" give "a\nb".
                if (counts[label.Language]++ > 0)
                    lines[label.Language] += '\n';
                lines[label.Language] += text;
            }
            if (counts[0] > 0)
                heading.CzSee = RecordText::FromUtf8(lines[0]);
            if (counts[1] > 0)
                heading.EnSee = RecordText::FromUtf8(lines[1]);
        }
        alternatives = {};
    }

    // Each related heading's labels as See Also lines, both ways, each once,
    // in the order the relations came.
    void AddRelated(const std::vector<uint32_t>& recordOf)
    {
        const size_t count = out.Records.size();
        std::vector<uint32_t> start(count + 1, 0);
        for (const NodePair& pair : related)
            if (recordOf[pair.First] != None && recordOf[pair.Second] != None && pair.First != pair.Second)
            {
                ++start[recordOf[pair.First] + 1];
                ++start[recordOf[pair.Second] + 1];
            }
        for (size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        if (start.back() == 0)
            return;
        std::vector<uint32_t> others(start.back());
        {
            std::vector<uint32_t> filled(start.begin(), start.end() - 1);
            for (const NodePair& pair : related)
            {
                const uint32_t a = recordOf[pair.First], b = recordOf[pair.Second];
                // Has to pass over the same pairs as the counting above. A pair entered here but
                // not counted there would write into the next heading's group.
                if (a == None || b == None || a == b)
                    continue;
                others[filled[a]++] = b;
                others[filled[b]++] = a;
            }
        }
        // Views into the records' labels. They stay valid because no record is added here and just
        // the See Also texts are assigned.
        std::vector<std::string_view> seen;
        std::string lines;
        for (size_t record = 0; record < count; ++record)
        {
            if (start[record] == start[record + 1])
                continue;
            HeadingRecord& heading = out.Records[record];
            // The member pointers let one loop serve both languages, reading the others' labels
            // and writing this heading's lines.
            for (const auto& [label, also] : {std::pair{&HeadingRecord::CzLabel, &HeadingRecord::CzAlso},
                                             std::pair{&HeadingRecord::EnLabel, &HeadingRecord::EnAlso}})
            {
                seen.clear();
                lines.clear();
                for (uint32_t i = start[record]; i < start[record + 1]; ++i)
                {
                    const std::string_view text = (out.Records[others[i]].*label).View();
                    // Equal labels give one line, which also covers a relation stated from both
                    // sides. A related heading without a label in this language adds nothing to
                    // that language's lines.
                    if (text.empty() || std::find(seen.begin(), seen.end(), text) != seen.end())
                        continue;
                    if (!seen.empty())
                        lines += '\n';
                    lines += text;
                    seen.push_back(text);
                }
                if (!seen.empty())
                    heading.*also = RecordText::FromUtf8(lines);
            }
        }
    }

    // Each heading's identifier, its URI after the base; the deprecated
    // concepts into the registry, or reported.
    std::vector<std::string> Identifiers(int64_t scheme, const std::vector<uint32_t>& headings,
                                         const std::vector<uint32_t>& deprecated,
                                         const std::vector<uint32_t>& recordOf,
                                         const std::vector<uint32_t>& firstBroader)
    {
        // The base comes from the scheme, unless that is a blank node or there is none; then from
        // the first heading, or else the first deprecated concept. The scheme "x/voc/scheme" gives
        // "x/voc/", which leaves "12" of the concept "x/voc/12".
        std::string_view base;
        if (scheme >= 0 && !table.Uri(static_cast<uint32_t>(scheme)).starts_with("_:"))
            base = NamespaceOf(table.Uri(static_cast<uint32_t>(scheme)));
        else if (!headings.empty() || !deprecated.empty())
            base = NamespaceOf(table.Uri(headings.empty() ? deprecated.front() : headings.front()));
        out.Registry.BaseUri = std::string(base);
        const uint64_t highest = HighestImportedNumber(headings.size() + deprecated.size());
        // Gives an empty view when the URI lies outside the base, when the rest cannot be an
        // identifier, or when its number is above the limit worked out from the number of
        // concepts.
        auto idOf = [&](uint32_t node) {
            const std::string_view uri = table.Uri(node);
            if (!uri.starts_with(base))
                return std::string_view();
            const std::string_view id = uri.substr(base.size());
            return CanBeIdentifier(id) && IdentifierNumber(id) <= highest ? id : std::string_view();
        };
        std::vector<std::string> ids(headings.size());
        for (size_t record = 0; record < headings.size(); ++record)
        {
            ids[record] = std::string(idOf(headings[record]));
            // An empty identifier stays in the list, so that the places match the records. It is
            // reported just when the identifiers were to be kept.
            if (ids[record].empty() && options.KeepIds)
                out.Losses.push_back(Loss(ImportLossKind::BadId, headings[record], std::string(base)));
        }
        for (const uint32_t node : deprecated)
        {
            const std::string_view id = idOf(node);
            if (!options.KeepIds || id.empty())
            {
                out.Losses.push_back(Loss(ImportLossKind::DeprecatedConcept, node));
                continue;
            }
            std::string_view parent;
            // Uses the first broader concept stated, and just if it is a heading; otherwise the
            // parent stays empty. The identifiers of the headings are complete by now, so one can
            // be looked up.
            if (const uint32_t up = firstBroader[node]; up != None && recordOf[up] != None)
                parent = ids[recordOf[up]];
            const NodeData& data = nodes[node];
            // The labels are still in nodes, as MakeRecords() moved out those of headings and no
            // others.
            out.Registry.Add({id, true, parent, data.Czech.View(), data.English.View()});
        }
        return ids;
    }

    const ImportOptions& options;
    ImportedThesaurus& out;
    std::unordered_map<std::string, Known, TextHash, std::equal_to<>> properties;
    std::unordered_map<std::string, uint32_t> otherLanguages; // the loss key of each
    // The underscore is needed because concept is a keyword since C++20.
    std::string concept_, conceptScheme;
    NodeTable table;
    uint32_t lastSubject = None, lastScheme = None;
    Known* lastProperty = nullptr; // an unordered map's elements stay where they are
    std::string_view lastPredicate;
    std::vector<NodeData> nodes;
    TextStore texts;
    std::vector<NodeLabel> alternatives;
    std::vector<NodeLabel> secondLabels;
    std::vector<NodePair> broader; // narrower, broader
    std::vector<NodePair> related;
    std::vector<NodePair> members; // concept, scheme
    std::vector<LossKey> lossKeys;
    // A statement the thesaurus cannot hold, known by its object's hash.
    struct Deferred
    {
        uint32_t Node;
        uint32_t Key; // of its loss
        size_t Object;
        // Compares node, key and object in this order, which Finish() relies on to sort the
        // statements and drop repeated ones.
        auto operator<=>(const Deferred&) const = default;
    };
    std::vector<Deferred> deferred;
    // A buffer shared by the calls of StorableText(), so that its memory can be used again from
    // one text to the next.
    std::string changed;
};

} // namespace

bool ImportSkos(const RdfSource& source, RdfInputSyntax syntax, const ImportOptions& options, ImportedThesaurus& out,
                std::string& error)
{
    SkosImporter importer(options, out);
    // Take() writes nothing into the result, so it is still as the caller gave it when reading
    // fails.
    if (!ReadRdfStatements(
            source, syntax, [&](const RdfStatement& statement) { return importer.Take(statement); }, error))
        return false;
    return importer.Finish(error);
}

bool ImportSkos(std::string_view bytes, RdfInputSyntax syntax, const ImportOptions& options, ImportedThesaurus& out,
                std::string& error)
{
    // Wraps the bytes as a source, so that both ways in share one path.
    return ImportSkos(BytesSource(bytes), syntax, options, out, error);
}
