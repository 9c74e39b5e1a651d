#include "core/ConceptRegistry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace
{

constexpr std::string_view Signature = "kzv-ids 1";

void AppendEscaped(std::string& out, std::string_view text)
{
    for (;;)
    {
        const size_t special = text.find_first_of("\\\t\r\n");
        out.append(text.substr(0, special));
        if (special == std::string_view::npos)
            return;
        switch (text[special])
        {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += "\\n"; break;
        }
        text.remove_prefix(special + 1);
    }
}

// Unescapes text in place (never longer than before) and gives its new
// size; false when a backslash escapes nothing.
bool UnescapeInPlace(char* text, size_t size, size_t& unescaped)
{
    const char* end = text + size;
    const char* read = std::find(static_cast<const char*>(text), end, '\\');
    char* write = text + (read - text);
    while (read != end)
    {
        if (*read != '\\')
        {
            *write++ = *read++;
            continue;
        }
        if (++read == end)
            return false;
        switch (*read++)
        {
            case '\\': *write++ = '\\'; break;
            case 't': *write++ = '\t'; break;
            case 'r': *write++ = '\r'; break;
            case 'n': *write++ = '\n'; break;
            default: return false;
        }
    }
    unescaped = static_cast<size_t>(write - text);
    return true;
}

// The tab-separated fields of a line; a line of more than five is no
// registry line, and counts as six.
struct LineFields
{
    std::array<std::string_view, 6> Field;
    size_t Count = 0;
};

LineFields Fields(std::string_view line)
{
    LineFields fields;
    for (size_t start = 0; fields.Count < fields.Field.size();)
    {
        const size_t tab = line.find('\t', start);
        fields.Field[fields.Count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return fields;
}

// Matches headings to the registry's active entries, pass by pass.
class Matcher
{
public:
    Matcher(const HeadingList& headings, ConceptRegistry& registry)
        : headings(headings), registry(registry), entryOf(headings.size(), NoEntry), used(registry.Size(), false)
    {
    }

    // The identifiers known for headings (empty where none is). A known
    // identifier the registry holds deprecated comes back into use: it is the
    // very heading it was given to, returning (a deletion taken back).
    void Keep(const std::vector<std::string>& knownIds)
    {
        // Most identifiers come in the registry's order: walked alongside,
        // they are found without a table, which is made for the rest.
        std::unordered_map<std::string_view, uint32_t> entryById;
        size_t next = 0;
        for (size_t h = 0; h < knownIds.size() && h < headings.size(); ++h)
        {
            const std::string& id = knownIds[h];
            if (id.empty())
                continue;
            if (next < registry.Size() && !used[next] && registry[next].Id == id)
            {
                Take(h, next++);
                continue;
            }
            if (entryById.empty())
            {
                entryById.reserve(registry.Size());
                for (size_t e = 0; e < registry.Size(); ++e)
                    entryById.emplace(registry[e].Id, static_cast<uint32_t>(e));
            }
            if (const auto found = entryById.find(id); found != entryById.end() && !used[found->second])
            {
                Take(h, found->second);
                next = found->second + 1;
            }
        }
    }

    // Headings that stand where the registry lists them: the same Czech
    // label under the same parent as the next active entry or one of the
    // few after it. Most headings of a thesaurus published again do, which
    // keeps the label tables below small.
    void InStep()
    {
        constexpr size_t LookAhead = 8;
        size_t next = 0;
        for (size_t h = 0; h < headings.size(); ++h)
        {
            const std::string_view label = headings[h].Record->CzLabel.View();
            std::string_view parent;
            if (entryOf[h] != NoEntry || label.empty() || !ParentId(h, parent))
                continue;
            for (size_t e = next, seen = 0; e < registry.Size() && seen < LookAhead; ++e)
            {
                const ConceptEntry entry = registry[e];
                if (used[e] || entry.Deprecated)
                    continue;
                ++seen;
                if (entry.CzLabel == label && entry.Parent == parent)
                {
                    Take(h, e);
                    next = e + 1;
                    break;
                }
            }
        }
    }

    // Headings left matched by a label of theirs.
    void ByLabel(const RecordText HeadingRecord::*label, std::string_view ConceptEntry::*entryLabel,
                 std::vector<size_t>* loose)
    {
        if (!AnyLeft())
            return;
        // The entries of each label chained in the registry's order.
        std::unordered_map<std::string_view, uint32_t> firstOf;
        std::vector<uint32_t> next(registry.Size(), NoEntry);
        for (size_t e = registry.Size(); e-- > 0;)
        {
            const ConceptEntry entry = registry[e];
            if (!used[e] && !entry.Deprecated && !(entry.*entryLabel).empty())
                if (const auto [first, added] = firstOf.try_emplace(entry.*entryLabel, static_cast<uint32_t>(e));
                    !added)
                {
                    next[e] = first->second;
                    first->second = static_cast<uint32_t>(e);
                }
        }
        for (size_t h = 0; h < headings.size(); ++h)
        {
            if (entryOf[h] != NoEntry)
                continue;
            const std::string_view text = (headings[h].Record->*label).View();
            const auto found = text.empty() ? firstOf.end() : firstOf.find(text);
            if (found == firstOf.end())
                continue;
            std::string_view parent;
            const bool placed = ParentId(h, parent);
            size_t chosen = NoEntry;
            for (size_t e = found->second; e != NoEntry; e = next[e])
            {
                if (used[e])
                    continue;
                if (chosen == NoEntry)
                    chosen = e;
                if (placed && registry[e].Parent == parent)
                {
                    chosen = e;
                    break;
                }
            }
            if (chosen == NoEntry)
                continue;
            Take(h, chosen);
            if (loose)
                loose->push_back(h);
        }
    }

    // The one heading left under a parent to the one entry left there.
    void ByPlace(std::vector<size_t>& loose)
    {
        if (!AnyLeft())
            return;
        std::unordered_map<std::string_view, std::vector<size_t>> headingsUnder;
        for (size_t h = 0; h < headings.size(); ++h)
            if (std::string_view parent; entryOf[h] == NoEntry && ParentId(h, parent))
                headingsUnder[parent].push_back(h);
        std::unordered_map<std::string_view, std::vector<size_t>> entriesUnder;
        for (size_t e = 0; e < registry.Size(); ++e)
            if (const ConceptEntry entry = registry[e]; !used[e] && !entry.Deprecated)
                entriesUnder[entry.Parent].push_back(e);
        for (const auto& [parent, left] : headingsUnder)
        {
            const auto entries = entriesUnder.find(parent);
            if (left.size() == 1 && entries != entriesUnder.end() && entries->second.size() == 1)
            {
                Take(left.front(), entries->second.front());
                loose.push_back(left.front());
            }
        }
    }

    // Gives new identifiers to the headings left, and leaves in the
    // registry only the entries no heading took, deprecated: the headings
    // carry the others.
    ConceptMatch Finish(std::vector<size_t> loose)
    {
        ConceptMatch match;
        match.MatchedLoosely = std::move(loose);
        match.Ids.resize(headings.size());
        for (size_t h = 0; h < headings.size(); ++h)
        {
            if (entryOf[h] != NoEntry)
            {
                match.Ids[h] = registry[entryOf[h]].Id;
                continue;
            }
            match.Ids[h] = "c" + std::to_string(registry.NextNumber++);
            match.NewHeadings.push_back(h);
        }
        ConceptRegistry left;
        left.BaseUri = std::move(registry.BaseUri);
        left.NextNumber = registry.NextNumber;
        for (size_t e = 0; e < registry.Size(); ++e)
        {
            if (used[e])
                continue;
            ConceptEntry entry = registry[e];
            if (!entry.Deprecated)
                match.Deprecated.emplace_back(entry.Id);
            entry.Deprecated = true;
            left.Add(entry);
        }
        // Swapped, not assigned: a string assigned a short one keeps its own
        // block, here the whole file's text.
        std::swap(registry, left);
        return match;
    }

private:
    static constexpr uint32_t NoEntry = UINT32_MAX;

    void Take(size_t heading, size_t entry)
    {
        entryOf[heading] = static_cast<uint32_t>(entry);
        used[entry] = true;
    }

    // True while a heading has no entry.
    bool AnyLeft() const { return std::find(entryOf.begin(), entryOf.end(), NoEntry) != entryOf.end(); }

    // The identifier of the heading's parent, "" at the top; false while
    // the parent has none.
    bool ParentId(size_t heading, std::string_view& id) const
    {
        const int32_t parent = headings[heading].Parent;
        if (parent < 0)
        {
            id = {};
            return true;
        }
        const uint32_t entry = entryOf[static_cast<size_t>(parent)];
        if (entry == NoEntry)
            return false;
        id = registry[entry].Id;
        return true;
    }

    const HeadingList& headings;
    ConceptRegistry& registry;
    std::vector<uint32_t> entryOf; // heading -> entry
    std::vector<bool> used;        // entry -> taken
};

// Registry lines gathered into pieces of a size worth a write.
class RegistryLines
{
public:
    explicit RegistryLines(const std::function<bool(std::string_view)>& write) : write(write) {}

    void Header(const ConceptRegistry& registry)
    {
        piece.append(Signature).append("\nbase\t").append(registry.BaseUri).append("\nnext\t");
        piece.append(std::to_string(registry.NextNumber)) += '\n';
    }
    bool Line(std::string_view id, bool deprecated, std::string_view parent, std::string_view czLabel,
              std::string_view enLabel)
    {
        piece.append(id).append(deprecated ? "\tdeprecated\t" : "\tactive\t");
        piece.append(parent.empty() ? std::string_view("-") : parent) += '\t';
        AppendEscaped(piece, czLabel);
        piece += '\t';
        AppendEscaped(piece, enLabel);
        piece += '\n';
        return piece.size() < PieceSize || Flush();
    }
    bool Flush()
    {
        const bool written = piece.empty() || write(piece);
        piece.clear();
        return written;
    }

private:
    static constexpr size_t PieceSize = size_t(1) << 16;
    const std::function<bool(std::string_view)>& write;
    std::string piece;
};

} // namespace

void ConceptRegistry::Add(const ConceptEntry& entry)
{
    Stored stored;
    stored.Id = Append(entry.Id);
    stored.Parent = Append(entry.Parent);
    stored.CzLabel = Append(entry.CzLabel);
    stored.EnLabel = Append(entry.EnLabel);
    stored.Deprecated = entry.Deprecated;
    entries.push_back(stored);
}

ConceptRegistry::Span ConceptRegistry::Append(std::string_view part)
{
    if (text.size() + part.size() > UINT32_MAX)
        throw std::length_error("identifier registry of more than 4 GiB");
    const Span span{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(part.size())};
    text.append(part);
    return span;
}

bool ReadConceptRegistry(std::string text, ConceptRegistry& registry, size_t& errorLine, std::string& error)
{
    registry = ConceptRegistry();
    auto fail = [&](size_t line, const char* what) {
        registry = ConceptRegistry();
        errorLine = line;
        error = what;
        return false;
    };
    if (text.size() > UINT32_MAX)
        return fail(1, "an identifier registry of more than 4 GiB");
    registry.text = std::move(text);
    std::string& bytes = registry.text;
    registry.entries.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    auto spanOf = [&](std::string_view field) {
        return ConceptRegistry::Span{static_cast<uint32_t>(field.data() - bytes.data()),
                                     static_cast<uint32_t>(field.size())};
    };
    size_t lineNumber = 0;
    bool signed_ = false;
    for (size_t start = 0; start < bytes.size();)
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!signed_)
        {
            if (line != Signature)
                return fail(lineNumber, "not an identifier registry");
            signed_ = true;
            continue;
        }
        if (line.empty())
            continue;
        const LineFields split = Fields(line);
        const auto& fields = split.Field;
        if (fields[0] == "base" && split.Count == 2)
        {
            // Written as it is: a carriage return there would not read back.
            if (std::any_of(fields[1].begin(), fields[1].end(),
                            [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; }))
                return fail(lineNumber, "a base URI with a control character");
            registry.BaseUri = fields[1];
            continue;
        }
        if (fields[0] == "next" && split.Count == 2)
        {
            const auto [last, code] =
                std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), registry.NextNumber);
            if (code != std::errc() || last != fields[1].data() + fields[1].size())
                return fail(lineNumber, "the next number is no number");
            continue;
        }
        if (split.Count != 5 || fields[0].empty() || (fields[1] != "active" && fields[1] != "deprecated"))
            return fail(lineNumber, "not an identifier line");
        ConceptRegistry::Stored& entry = registry.entries.emplace_back();
        entry.Id = spanOf(fields[0]);
        entry.Deprecated = fields[1] == "deprecated";
        if (fields[2] != "-")
            entry.Parent = spanOf(fields[2]);
        // The labels are unescaped where they stand: never longer than written.
        for (const auto& [field, span] : {std::pair{fields[3], &entry.CzLabel}, {fields[4], &entry.EnLabel}})
        {
            size_t size = 0;
            if (!UnescapeInPlace(bytes.data() + (field.data() - bytes.data()), field.size(), size))
                return fail(lineNumber, "a label with a backslash that escapes nothing");
            *span = spanOf(field.substr(0, size));
        }
    }
    if (!signed_)
        return fail(1, "not an identifier registry");
    return true;
}

bool WriteConceptRegistry(const ConceptRegistry& registry, const HeadingList& headings,
                          const std::vector<std::string>& ids, const std::function<bool(std::string_view)>& write)
{
    RegistryLines lines(write);
    lines.Header(registry);
    for (size_t h = 0; h < headings.size(); ++h)
    {
        const HeadingRef& heading = headings[h];
        const std::string_view parent =
            heading.Parent < 0 ? std::string_view() : std::string_view(ids[static_cast<size_t>(heading.Parent)]);
        if (!lines.Line(ids[h], false, parent, heading.Record->CzLabel.View(), heading.Record->EnLabel.View()))
            return false;
    }
    for (size_t e = 0; e < registry.Size(); ++e)
    {
        const ConceptEntry entry = registry[e];
        if (!lines.Line(entry.Id, entry.Deprecated, entry.Parent, entry.CzLabel, entry.EnLabel))
            return false;
    }
    return lines.Flush();
}

std::string ConceptRegistryText(const ConceptRegistry& registry, const HeadingList& headings,
                                const std::vector<std::string>& ids)
{
    std::string text;
    WriteConceptRegistry(registry, headings, ids, [&](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

ConceptMatch MatchConcepts(const HeadingList& headings, ConceptRegistry& registry)
{
    Matcher matcher(headings, registry);
    matcher.InStep();
    std::vector<size_t> loose;
    matcher.ByLabel(&HeadingRecord::CzLabel, &ConceptEntry::CzLabel, nullptr);
    matcher.ByLabel(&HeadingRecord::EnLabel, &ConceptEntry::EnLabel, &loose);
    matcher.ByPlace(loose);
    return matcher.Finish(std::move(loose));
}

ConceptMatch MatchConcepts(const HeadingList& headings, const std::vector<std::string>& knownIds,
                           ConceptRegistry& registry)
{
    Matcher matcher(headings, registry);
    matcher.Keep(knownIds);
    matcher.InStep();
    matcher.ByLabel(&HeadingRecord::CzLabel, &ConceptEntry::CzLabel, nullptr);
    return matcher.Finish({});
}
