#include "core/ConceptRegistry.h"

#include "core/HeadingPairing.h"
#include "core/TextEncoding.h"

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

// The registry's entries as the pairing's base: their labels and parents,
// no references.
class RegistryBase
{
public:
    RegistryBase(const ConceptRegistry& registry, std::vector<int32_t> parentOf)
        : registry(registry), parentOf(std::move(parentOf))
    {
    }
    size_t Size() const { return registry.Size(); }
    int32_t Parent(size_t e) const { return parentOf[e]; }
    std::string_view CzLabel(size_t e) const { return registry.CzLabelAt(e); }
    std::string_view EnLabel(size_t e) const { return registry.EnLabelAt(e); }
    const HeadingRecord* Record(size_t) const { return nullptr; }
    bool SameTexts(size_t e, const HeadingRecord& record) const
    {
        return registry.CzLabelAt(e) == record.CzLabel.View() && registry.EnLabelAt(e) == record.EnLabel.View();
    }

private:
    const ConceptRegistry& registry;
    std::vector<int32_t> parentOf;
};

// Matches headings to the registry's active entries.
class Matcher
{
public:
    Matcher(const HeadingList& headings, ConceptRegistry& registry)
        : headings(headings), registry(registry), entryOf(headings.size(), -1), open(registry.Size(), true)
    {
        // Identifiers by number where the registry gave them, which is
        // nearly all: a table of half a million strings would cost more.
        for (size_t e = 0; e < registry.Size(); ++e)
        {
            const std::string_view id = registry.IdAt(e);
            if (const uint64_t number = IdentifierNumber(id); number != 0 && number <= registry.Size())
            {
                if (byNumber.empty())
                    byNumber.assign(registry.Size() + 1, -1);
                byNumber[number] = static_cast<int32_t>(e);
            }
            else
                byOther.emplace(id, static_cast<int32_t>(e));
        }
    }

    // The identifiers known for headings (empty where none is). A known
    // identifier the registry holds deprecated comes back into use: it is the
    // very heading it was given to, returning (a deletion taken back).
    void Keep(const std::vector<std::string>& knownIds)
    {
        for (size_t h = 0; h < knownIds.size() && h < headings.size(); ++h)
            if (const int32_t e = EntryOf(knownIds[h]); e >= 0 && open[static_cast<size_t>(e)])
            {
                entryOf[h] = e;
                open[static_cast<size_t>(e)] = false;
            }
    }

    // Identifiers of headings known to be gone: no other heading takes them.
    void Close(const std::vector<std::string>& goneIds)
    {
        for (const std::string& id : goneIds)
            if (const int32_t e = EntryOf(id); e >= 0)
                open[static_cast<size_t>(e)] = false;
    }

    // The active entries left, paired with the headings left as the merge
    // pairs versions; czechOnly leaves out the pairs that only the English
    // label or the references would make.
    void Pair(bool czechOnly)
    {
        std::vector<int32_t> parentOf(registry.Size());
        for (size_t e = 0; e < registry.Size(); ++e)
        {
            if (registry.DeprecatedAt(e))
                open[e] = false;
            const std::string_view parent = registry.ParentAt(e);
            const int32_t entry = parent.empty() ? -1 : EntryOf(parent);
            parentOf[e] = parent.empty() ? -1 : entry >= 0 ? entry : -2;
        }
        entryOf = PairHeadingsWith(RegistryBase(registry, std::move(parentOf)), headings, std::move(entryOf), open,
                                   czechOnly ? Renames::Leave : Renames::Pair);
        for (const int32_t e : entryOf)
            if (e >= 0)
                open[static_cast<size_t>(e)] = false;
    }

    // The one heading left under a parent to the one entry left there.
    void ByPlace()
    {
        if (std::find(entryOf.begin(), entryOf.end(), -1) == entryOf.end())
            return;
        std::unordered_map<std::string_view, std::vector<size_t>> headingsUnder;
        for (size_t h = 0; h < headings.size(); ++h)
            if (std::string_view parent; entryOf[h] < 0 && ParentId(h, parent))
                headingsUnder[parent].push_back(h);
        std::unordered_map<std::string_view, std::vector<size_t>> entriesUnder;
        for (size_t e = 0; e < registry.Size(); ++e)
            if (open[e])
                entriesUnder[registry[e].Parent].push_back(e);
        for (const auto& [parent, left] : headingsUnder)
        {
            const auto entries = entriesUnder.find(parent);
            if (left.size() == 1 && entries != entriesUnder.end() && entries->second.size() == 1)
            {
                entryOf[left.front()] = static_cast<int32_t>(entries->second.front());
                open[entries->second.front()] = false;
            }
        }
    }

    // Gives new identifiers to the headings left, and leaves in the
    // registry only the entries no heading took, deprecated: the headings
    // carry the others. loose: whether the headings whose Czech label is
    // not their entry's count as matched loosely.
    ConceptMatch Finish(bool loose)
    {
        ConceptMatch match;
        match.Ids.resize(headings.size());
        std::vector<bool> used(registry.Size(), false);
        for (size_t h = 0; h < headings.size(); ++h)
        {
            if (const int32_t e = entryOf[h]; e >= 0)
            {
                match.Ids[h] = registry.IdAt(static_cast<size_t>(e));
                used[static_cast<size_t>(e)] = true;
                if (loose && registry.CzLabelAt(static_cast<size_t>(e)) != headings[h].Record->CzLabel.View())
                    match.MatchedLoosely.push_back(h);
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
    int32_t EntryOf(std::string_view id) const
    {
        if (id.empty())
            return -1;
        if (const uint64_t number = IdentifierNumber(id); number != 0 && number < byNumber.size())
            return byNumber[number];
        const auto found = byOther.find(id);
        return found == byOther.end() ? -1 : found->second;
    }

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
        const int32_t entry = entryOf[static_cast<size_t>(parent)];
        if (entry < 0)
            return false;
        id = registry[static_cast<size_t>(entry)].Id;
        return true;
    }

    const HeadingList& headings;
    ConceptRegistry& registry;
    std::vector<int32_t> entryOf; // heading -> entry
    std::vector<bool> open;       // entry -> active and not taken
    std::vector<int32_t> byNumber;
    std::unordered_map<std::string_view, int32_t> byOther;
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

bool CanBeIdentifier(std::string_view id)
{
    // The identifier ends a URI: a blank, a quote or an angle bracket there
    // makes one that no parser takes.
    return !id.empty() && std::none_of(id.begin(), id.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7F ||
               std::string_view("<>\"{}|^`\\").find(c) != std::string_view::npos;
    });
}

uint64_t IdentifierNumber(std::string_view id)
{
    if (id.size() < 2 || id.size() > 21 || id[0] != 'c' || id[1] == '0')
        return 0;
    uint64_t number = 0;
    const auto [last, code] = std::from_chars(id.data() + 1, id.data() + id.size(), number);
    return code == std::errc() && last == id.data() + id.size() ? number : 0;
}

bool ReadConceptRegistry(std::string text, ConceptRegistry& registry, size_t& errorLine, std::string& error)
{
    registry = ConceptRegistry();
    auto fail = [&](size_t line, std::string what) {
        registry = ConceptRegistry();
        errorLine = line;
        error = std::move(what);
        return false;
    };
    if (text.size() > UINT32_MAX)
        return fail(1, "an identifier registry of more than 4 GiB");
    registry.text = std::move(text);
    std::string& bytes = registry.text;
    // Labels reach the SKOS writer as they are: bytes that are no UTF-8 would
    // make it read past them.
    const bool validUtf8 = IsValidUtf8(bytes);
    const size_t lineCount = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    registry.entries.reserve(lineCount);
    // The line of each entry, for the checks that need them all.
    std::vector<uint32_t> lineOfEntry;
    lineOfEntry.reserve(lineCount);
    auto spanOf = [&](std::string_view field) {
        return ConceptRegistry::Span{static_cast<uint32_t>(field.data() - bytes.data()),
                                     static_cast<uint32_t>(field.size())};
    };
    size_t lineNumber = 0;
    size_t baseLine = 0;
    size_t nextLine = 0;
    bool signed_ = false;
    for (size_t start = 0; start < bytes.size();)
    {
        size_t end = bytes.find('\n', start);
        // The registry always ends with a line end: a last line without one
        // is where a copy or a write was cut short.
        if (end == std::string::npos)
            return fail(lineNumber + 1, "the last line has no line end: the registry was cut short");
        std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!validUtf8 && !IsValidUtf8(line))
            return fail(lineNumber, "a line that is not valid UTF-8");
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
            if (baseLine != 0)
                return fail(lineNumber, "a second base line (the first is line " + std::to_string(baseLine) + ")");
            baseLine = lineNumber;
            // Written as it is: a carriage return there would not read back.
            if (std::any_of(fields[1].begin(), fields[1].end(),
                            [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; }))
                return fail(lineNumber, "a base URI with a control character");
            registry.BaseUri = fields[1];
            continue;
        }
        if (fields[0] == "next" && split.Count == 2)
        {
            if (nextLine != 0)
                return fail(lineNumber, "a second next line (the first is line " + std::to_string(nextLine) + ")");
            nextLine = lineNumber;
            const auto [last, code] =
                std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), registry.NextNumber);
            if (code != std::errc() || last != fields[1].data() + fields[1].size() || registry.NextNumber == 0)
                return fail(lineNumber, "the next number is no number from 1 up");
            continue;
        }
        if (split.Count != 5 || fields[0].empty() || (fields[1] != "active" && fields[1] != "deprecated"))
            return fail(lineNumber, "not an identifier line");
        if (!CanBeIdentifier(fields[0]))
            return fail(lineNumber, "an identifier with a character that a URI cannot hold: " +
                                        std::string(fields[0]));
        ConceptRegistry::Stored& entry = registry.entries.emplace_back();
        lineOfEntry.push_back(static_cast<uint32_t>(lineNumber));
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
    if (nextLine == 0)
        return fail(lineNumber, "no next line: the registry was cut short or lines were lost");

    // Identifiers are never removed and never given twice: c1 up to the one
    // before the next number are all there, each once, and none above.
    const uint64_t next = registry.NextNumber;
    std::vector<uint32_t> lineOfNumber;
    std::unordered_map<std::string_view, uint32_t> lineOfOther;
    for (size_t e = 0; e < registry.entries.size(); ++e)
    {
        const std::string_view id = registry.View(registry.entries[e].Id);
        const uint32_t line = lineOfEntry[e];
        uint32_t* first = nullptr;
        if (const uint64_t number = IdentifierNumber(id); number != 0)
        {
            if (number >= next)
                return fail(nextLine, "the next number " + std::to_string(next) + " is not above identifier " +
                                          std::string(id) + " (line " + std::to_string(line) + ")");
            // Below next, and next is at most one above the entries if none is missing.
            if (number > registry.entries.size())
                break;
            if (lineOfNumber.empty())
                lineOfNumber.assign(registry.entries.size() + 1, 0);
            first = &lineOfNumber[number];
        }
        else
            first = &lineOfOther.try_emplace(id, 0).first->second;
        if (*first != 0)
            return fail(line, "identifier " + std::string(id) + " given twice (also on line " +
                                  std::to_string(*first) + ")");
        *first = line;
    }
    for (uint64_t number = 1; number < next; ++number)
        if (number >= lineOfNumber.size() || lineOfNumber[number] == 0)
            return fail(nextLine, "identifier c" + std::to_string(number) + ", below the next number " +
                                      std::to_string(next) + ", is missing: lines of the registry were lost");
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
    matcher.Pair(false);
    matcher.ByPlace();
    return matcher.Finish(true);
}

ConceptMatch MatchConcepts(const HeadingList& headings, const std::vector<std::string>& knownIds,
                           ConceptRegistry& registry, const std::vector<std::string>& goneIds)
{
    Matcher matcher(headings, registry);
    matcher.Keep(knownIds);
    matcher.Close(goneIds);
    matcher.Pair(true);
    return matcher.Finish(false);
}
