/*
 * Merges two registries with their common base. First THEIRS' additions are sorted out: dropped
 * when MINE has the same entry, else kept under their name or given a new number, with the change
 * noted in renamed. Then MINE's entries, THEIRS' additions and what MINE lost from base are placed
 * in that order, with THEIRS' parents passed through idOf. Two lists keep active and deprecated
 * entries apart until both are added to the result.
 */
#include "core/RegistryMerge.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace
{

// emplace keeps the first place when an identifier occurs twice. The keys are views, so the
// registry has to outlive the index.
std::unordered_map<std::string_view, size_t> IndexById(const ConceptRegistry& registry)
{
    std::unordered_map<std::string_view, size_t> index;
    index.reserve(registry.Size());
    for (size_t e = 0; e < registry.Size(); ++e)
        index.emplace(registry[e].Id, e);
    return index;
}

bool SameEntry(const ConceptEntry& a, const ConceptEntry& b)
{
    return a.Id == b.Id && a.Deprecated == b.Deprecated && a.Parent == b.Parent && a.CzLabel == b.CzLabel &&
           a.EnLabel == b.EnLabel;
}

} // namespace

MergedRegistry MergeConceptRegistries(const ConceptRegistry& base, const ConceptRegistry& mine,
                                      const ConceptRegistry& theirs)
{
    MergedRegistry merged;
    ConceptRegistry& out = merged.Registry;
    const auto inBase = IndexById(base);
    const auto inMine = IndexById(mine);
    const auto inTheirs = IndexById(theirs);

    if (mine.BaseUri == base.BaseUri)
        out.BaseUri = theirs.BaseUri;
    else
    {
        // A conflict needs three different values; when THEIRS kept base's or made the same
        // change, MINE's stands without a message.
        out.BaseUri = mine.BaseUri;
        if (theirs.BaseUri != base.BaseUri && theirs.BaseUri != mine.BaseUri)
            merged.Conflicts.push_back("base URI changed on both sides (mine: " + mine.BaseUri +
                                       ", theirs: " + theirs.BaseUri + ")");
    }

    // THEIRS' additions that MINE's numbers took, or may take, get numbers
    // from MINE's next on: an added identifier is never one of base's.
    uint64_t next = std::max({mine.NextNumber, base.NextNumber, uint64_t{1}});
    std::unordered_map<std::string_view, std::string> renamed;
    std::vector<size_t> theirsAdded;
    for (size_t e = 0; e < theirs.Size(); ++e)
    {
        const ConceptEntry entry = theirs[e];
        if (inBase.count(entry.Id))
            continue;
        const auto inMineToo = inMine.find(entry.Id);
        if (inMineToo != inMine.end() && SameEntry(mine[inMineToo->second], entry))
            continue; // the very same addition on both sides
        // One written by hand keeps its name unless MINE gave it too.
        if (IdentifierNumber(entry.Id) == 0 && inMineToo == inMine.end())
        {
            theirsAdded.push_back(e);
            continue;
        }
        // With MINE's next at 8, and c7 added by both with different entries, THEIRS' c7 becomes
        // c8 and its own c8 becomes c9.
        std::string number = "c" + std::to_string(next++);
        theirsAdded.push_back(e);
        // Where MINE added none before it, it keeps its number.
        if (number == entry.Id)
            continue;
        merged.Renumbered.emplace_back(std::string(entry.Id), number);
        renamed.emplace(entry.Id, std::move(number));
    }
    out.NextNumber = next;
    // THEIRS' identifier as the result has it.
    auto idOf = [&](std::string_view id) {
        // One look-up, not repeated: after c7 -> c8 and c8 -> c9, a second one would turn c7 into
        // c9. The view may point into renamed, which therefore has to stay unchanged while entries
        // are placed.
        const auto found = renamed.find(id);
        return found == renamed.end() ? id : std::string_view(found->second);
    };

    std::vector<ConceptEntry> active, deprecated;
    auto place = [&](ConceptEntry entry) { (entry.Deprecated ? deprecated : active).push_back(entry); };
    for (size_t e = 0; e < mine.Size(); ++e)
    {
        ConceptEntry entry = mine[e];
        const auto b = inBase.find(entry.Id);
        const auto t = inTheirs.find(entry.Id);
        if (b != inBase.end() && t != inTheirs.end())
        {
            const ConceptEntry before = base[b->second];
            ConceptEntry other = theirs[t->second];
            other.Parent = idOf(other.Parent);
            // Taken before entry may be overwritten, since both sides' flags count: if MINE left
            // an active entry alone and THEIRS changed its label and deprecated it, the result has
            // THEIRS' label and is active.
            const bool active = !entry.Deprecated || !other.Deprecated;
            if (SameEntry(entry, before))
                entry = other;
            entry.Deprecated = !active;
        }
        place(entry);
    }
    for (const size_t e : theirsAdded)
    {
        ConceptEntry entry = theirs[e];
        entry.Id = idOf(entry.Id);
        entry.Parent = idOf(entry.Parent);
        place(entry);
    }
    // An identifier of base that one side lost is no identifier to lose.
    for (size_t e = 0; e < base.Size(); ++e)
        if (const ConceptEntry entry = base[e]; !inMine.count(entry.Id))
        {
            // THEIRS' version is preferred; base's serves when both sides lost the entry.
            const auto t = inTheirs.find(entry.Id);
            ConceptEntry kept = t != inTheirs.end() ? theirs[t->second] : entry;
            kept.Parent = idOf(kept.Parent);
            place(kept);
        }
    for (const auto* list : {&active, &deprecated})
        for (const ConceptEntry& entry : *list)
            out.Add(entry);
    return merged;
}
