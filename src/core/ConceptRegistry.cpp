#include "core/ConceptRegistry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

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

// False when a backslash escapes nothing.
bool Unescape(std::string_view text, std::string& out)
{
    if (text.find('\\') == std::string_view::npos)
    {
        out.assign(text);
        return true;
    }
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            default: return false;
        }
    }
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
        : headings(headings), registry(registry), entryOf(headings.size(), NoEntry),
          used(registry.Entries.size(), false)
    {
    }

    // The identifiers known for headings (empty where none is). A known
    // identifier the registry holds deprecated comes back into use: it is the
    // very heading it was given to, returning (a deletion taken back).
    void Keep(const std::vector<std::string>& knownIds)
    {
        std::unordered_map<std::string_view, size_t> entryById;
        for (size_t e = 0; e < registry.Entries.size(); ++e)
            entryById.emplace(registry.Entries[e].Id, e);
        for (size_t h = 0; h < knownIds.size() && h < headings.size(); ++h)
        {
            const auto found = knownIds[h].empty() ? entryById.end() : entryById.find(knownIds[h]);
            if (found != entryById.end() && !used[found->second])
                Take(h, found->second);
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
            const std::string* parent = entryOf[h] == NoEntry && !label.empty() ? ParentId(h) : nullptr;
            if (!parent)
                continue;
            for (size_t e = next, seen = 0; e < registry.Entries.size() && seen < LookAhead; ++e)
            {
                const ConceptEntry& entry = registry.Entries[e];
                if (used[e] || entry.Deprecated)
                    continue;
                ++seen;
                if (entry.CzLabel == label && entry.Parent == *parent)
                {
                    Take(h, e);
                    next = e + 1;
                    break;
                }
            }
        }
    }

    // Headings left matched by a label of theirs.
    void ByLabel(const RecordText HeadingRecord::*label, const std::string ConceptEntry::*entryLabel,
                 std::vector<size_t>* loose)
    {
        // The entries of each label chained in the registry's order.
        std::unordered_map<std::string_view, size_t> firstOf;
        firstOf.reserve(registry.Entries.size());
        std::vector<size_t> next(registry.Entries.size(), NoEntry);
        for (size_t e = registry.Entries.size(); e-- > 0;)
            if (!used[e] && !registry.Entries[e].Deprecated && !(registry.Entries[e].*entryLabel).empty())
                if (const auto [first, added] = firstOf.try_emplace(registry.Entries[e].*entryLabel, e); !added)
                {
                    next[e] = first->second;
                    first->second = e;
                }
        for (size_t h = 0; h < headings.size(); ++h)
        {
            if (entryOf[h] != NoEntry)
                continue;
            const std::string_view text = (headings[h].Record->*label).View();
            const auto found = text.empty() ? firstOf.end() : firstOf.find(text);
            if (found == firstOf.end())
                continue;
            const std::string* parent = ParentId(h);
            size_t chosen = NoEntry;
            for (size_t e = found->second; e != NoEntry; e = next[e])
            {
                if (used[e])
                    continue;
                if (chosen == NoEntry)
                    chosen = e;
                if (parent && registry.Entries[e].Parent == *parent)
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
        std::unordered_map<std::string, std::vector<size_t>> headingsUnder;
        for (size_t h = 0; h < headings.size(); ++h)
            if (entryOf[h] == NoEntry)
                if (const std::string* parent = ParentId(h))
                    headingsUnder[*parent].push_back(h);
        std::unordered_map<std::string, std::vector<size_t>> entriesUnder;
        for (size_t e = 0; e < registry.Entries.size(); ++e)
            if (!used[e] && !registry.Entries[e].Deprecated)
                entriesUnder[registry.Entries[e].Parent].push_back(e);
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

    // Gives new identifiers to the headings left and rewrites the entries,
    // in place: a second list of half a million entries would double what
    // the registry holds.
    ConceptMatch Finish(std::vector<size_t> loose)
    {
        ConceptMatch match;
        match.MatchedLoosely = std::move(loose);
        const size_t count = headings.size();
        std::vector<ConceptEntry>& entries = registry.Entries;
        const size_t old = entries.size();

        // Where each entry goes: the heading's entry at the heading's index,
        // then the entries no heading took; a new heading's entry is one of
        // the empty ones added at the end.
        std::vector<size_t> source;
        source.reserve(old + count);
        size_t added = old;
        for (size_t h = 0; h < count; ++h)
            source.push_back(entryOf[h] == NoEntry ? added++ : entryOf[h]);
        for (size_t e = 0; e < old; ++e)
            if (!used[e])
                source.push_back(e);
        entries.resize(added);
        std::vector<bool> done(added, false);
        for (size_t start = 0; start < added; ++start)
        {
            if (done[start])
                continue;
            ConceptEntry carried = std::move(entries[start]);
            for (size_t at = start;;)
            {
                done[at] = true;
                const size_t from = source[at];
                if (from == start)
                {
                    entries[at] = std::move(carried);
                    break;
                }
                entries[at] = std::move(entries[from]);
                at = from;
            }
        }

        match.Ids.resize(count);
        for (size_t h = 0; h < count; ++h)
        {
            ConceptEntry& entry = entries[h];
            if (entryOf[h] == NoEntry)
            {
                entry.Id = "c" + std::to_string(registry.NextNumber++);
                match.NewHeadings.push_back(h);
            }
            match.Ids[h] = entry.Id;
            entry.Deprecated = false;
            const HeadingRef& heading = headings[h];
            if (heading.Parent < 0)
                entry.Parent.clear();
            else
                entry.Parent = match.Ids[static_cast<size_t>(heading.Parent)];
            entry.CzLabel = heading.Record->CzLabel.View();
            entry.EnLabel = heading.Record->EnLabel.View();
        }
        for (size_t e = count; e < entries.size(); ++e)
        {
            if (!entries[e].Deprecated)
                match.Deprecated.push_back(entries[e].Id);
            entries[e].Deprecated = true;
        }
        return match;
    }

private:
    static constexpr size_t NoEntry = SIZE_MAX;

    void Take(size_t heading, size_t entry)
    {
        entryOf[heading] = entry;
        used[entry] = true;
    }

    // The identifier of the heading's parent, "" at the top; null while
    // the parent has none.
    const std::string* ParentId(size_t heading) const
    {
        static const std::string top;
        const int32_t parent = headings[heading].Parent;
        if (parent < 0)
            return &top;
        const size_t entry = entryOf[static_cast<size_t>(parent)];
        return entry == NoEntry ? nullptr : &registry.Entries[entry].Id;
    }

    const HeadingList& headings;
    ConceptRegistry& registry;
    std::vector<size_t> entryOf; // heading -> entry
    std::vector<bool> used;      // entry -> taken
};

} // namespace

bool ReadConceptRegistry(std::string_view text, ConceptRegistry& registry, size_t& errorLine, std::string& error)
{
    registry = ConceptRegistry();
    // With room for the headings added since, so that rewriting the
    // entries does not move them all.
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    registry.Entries.reserve(lines + lines / 16 + 16);
    size_t lineNumber = 0;
    bool signed_ = false;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto fail = [&](const char* what) {
            errorLine = lineNumber;
            error = what;
            return false;
        };
        if (!signed_)
        {
            if (line != Signature)
                return fail("not an identifier registry");
            signed_ = true;
            continue;
        }
        if (line.empty())
            continue;
        const LineFields split = Fields(line);
        const auto& fields = split.Field;
        if (fields[0] == "base" && split.Count == 2)
        {
            registry.BaseUri = fields[1];
            continue;
        }
        if (fields[0] == "next" && split.Count == 2)
        {
            const auto [end, code] =
                std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), registry.NextNumber);
            if (code != std::errc() || end != fields[1].data() + fields[1].size())
                return fail("the next number is no number");
            continue;
        }
        if (split.Count != 5 || fields[0].empty() || (fields[1] != "active" && fields[1] != "deprecated"))
            return fail("not an identifier line");
        ConceptEntry& entry = registry.Entries.emplace_back();
        entry.Id = fields[0];
        entry.Deprecated = fields[1] == "deprecated";
        if (fields[2] != "-")
            entry.Parent = fields[2];
        if (!Unescape(fields[3], entry.CzLabel) || !Unescape(fields[4], entry.EnLabel))
            return fail("a label with a backslash that escapes nothing");
    }
    if (!signed_)
    {
        errorLine = 1;
        error = "not an identifier registry";
        return false;
    }
    return true;
}

std::string ConceptRegistryText(const ConceptRegistry& registry)
{
    std::string text(Signature);
    text.append("\nbase\t").append(registry.BaseUri).append("\nnext\t").append(std::to_string(registry.NextNumber));
    text += '\n';
    size_t bytes = text.size();
    for (const ConceptEntry& entry : registry.Entries)
        bytes += entry.Id.size() + entry.Parent.size() + entry.CzLabel.size() + entry.EnLabel.size() + 20;
    text.reserve(bytes);
    for (const ConceptEntry& entry : registry.Entries)
    {
        text.append(entry.Id).append(entry.Deprecated ? "\tdeprecated\t" : "\tactive\t");
        text.append(entry.Parent.empty() ? std::string_view("-") : std::string_view(entry.Parent)) += '\t';
        AppendEscaped(text, entry.CzLabel);
        text += '\t';
        AppendEscaped(text, entry.EnLabel);
        text += '\n';
    }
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
