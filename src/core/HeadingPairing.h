#pragma once

#include "core/HeadingList.h"
#include "core/KeyChains.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Which heading of an earlier version (base) each heading of a later one
// (side) is: its index in base, or -1 for a heading the side added. Each
// base heading pairs with one side heading at most. The merge pairs two
// versions of the thesaurus so (and the headings both sides added, by their
// Czech label only), the identifier registry its identifiers with the
// headings.
//
// Headings pair, in the side's order (parents first), by their Czech label:
// first with a base heading of that label under the base heading the side
// parent paired with (the next one there where the siblings kept their
// order), then with one left anywhere. Of several that carry the label (a
// scope's namesakes), the one with the same English label, then with the
// same references, then the first left, so duplicate labels pair by their
// other texts before their order (where the siblings kept their order, the
// one with the very same texts first). What is left was renamed as far as
// the labels tell, and pairs the same way by its English label, then by its
// four reference lists together (neither when empty). A heading that shares
// nothing with the one that was left under its parent does not pair by its
// place: one side's deletion and addition there would take the other side's
// edits of the deleted heading to the new one. Unpaired, the deletion meets
// the edits as a conflict and nothing is lost.
std::vector<int32_t> PairHeadings(const HeadingList& base, const HeadingList& side);

// What the pairing reads of the base, for a base that is not a heading list
// (the registry's identifiers):
//   size_t Size() const;
//   int32_t Parent(size_t b) const;         -1 at the top; below -1 a parent
//                                           that pairs with nothing
//   std::string_view CzLabel(size_t b) const, EnLabel(size_t b) const;
//   const HeadingRecord* Record(size_t b) const;   its reference lists;
//                                           nullptr where it has none known
//   bool SameTexts(size_t b, const HeadingRecord& side) const;
// pairOf may come with pairs made already (-1 elsewhere; the base headings
// it names are taken) and with side headings kept out (KeptOut: they pair
// with nothing, and below them the place is unknown); open[b] false keeps a
// base heading out. With Renames::Leave, headings pair by their Czech label
// only: what is left stays unpaired.
constexpr int32_t KeptOut = -2;
enum class Renames : uint8_t
{
    Pair,
    Leave,
};
template <typename Base>
std::vector<int32_t> PairHeadingsWith(const Base& base, const HeadingList& side, std::vector<int32_t> pairOf,
                                      const std::vector<bool>& open, Renames renames = Renames::Pair);

// The base as a heading list: every text known.
class HeadingListBase
{
public:
    explicit HeadingListBase(const HeadingList& list) : list(list) {}
    size_t Size() const { return list.size(); }
    int32_t Parent(size_t b) const { return list[b].Parent; }
    std::string_view CzLabel(size_t b) const { return list[b].Record->CzLabel.View(); }
    std::string_view EnLabel(size_t b) const { return list[b].Record->EnLabel.View(); }
    const HeadingRecord* Record(size_t b) const { return list[b].Record; }
    bool SameTexts(size_t b, const HeadingRecord& other) const { return ::SameTexts(*list[b].Record, other); }

private:
    const HeadingList& list;
};

namespace pairing_detail
{

constexpr int32_t Unknown = INT32_MIN; // a parent not paired (yet)

// The four reference lists of a record as one key; empty without any.
std::string ReferencesKey(const HeadingRecord& record);

template <typename Base>
class Pairing
{
public:
    Pairing(const Base& base, const HeadingList& side, std::vector<int32_t> paired, const std::vector<bool>& open,
            Renames renames)
        : base(base), side(side), pairOf(std::move(paired)), taken(base.Size(), false), renames(renames)
    {
        pairOf.resize(side.size(), -1);
        for (size_t b = 0; b < base.Size(); ++b)
            taken[b] = !open[b];
        for (const int32_t b : pairOf)
            if (b >= 0)
                taken[static_cast<size_t>(b)] = true;
        for (const int32_t b : pairOf)
            sideLeft += b == -1;
        for (const bool t : taken)
            baseLeft += !t;
    }

    std::vector<int32_t> Run()
    {
        InPlace();
        if (!AnyLeft())
            return std::move(pairOf);
        // The Czech label, namesakes told apart by their English label, then
        // their references, then their order.
        auto baseCz = [&](size_t b) { return base.CzLabel(b); };
        auto sideCz = [&](size_t s) { return side[s].Record->CzLabel.View(); };
        for (const bool late : {false, true})
        {
            if (References())
                ByKey([&](size_t b) { return std::pair{baseCz(b), References(baseReferences, b, true)}; },
                      [&](size_t s) { return std::pair{sideCz(s), References(sideReferences, s, true)}; }, true,
                      false, late);
            ByKey([&](size_t b) { return std::pair{baseCz(b), base.EnLabel(b)}; },
                  [&](size_t s) { return std::pair{sideCz(s), side[s].Record->EnLabel.View()}; }, true, true, late);
            if (References())
                ByKey([&](size_t b) { return std::pair{baseCz(b), References(baseReferences, b, false)}; },
                      [&](size_t s) { return std::pair{sideCz(s), References(sideReferences, s, false)}; }, true,
                      false, late);
            ByKey([&](size_t b) { return std::pair{baseCz(b), std::string_view()}; },
                  [&](size_t s) { return std::pair{sideCz(s), std::string_view()}; }, true, true, late);
        }
        if (!AnyLeft() || renames == Renames::Leave)
            return std::move(pairOf);
        for (const bool late : {false, true})
            ByKey([&](size_t b) { return std::pair{base.EnLabel(b), std::string_view()}; },
                  [&](size_t s) { return std::pair{side[s].Record->EnLabel.View(), std::string_view()}; }, false,
                  true, late);
        if (References())
            for (const bool late : {false, true})
                ByKey([&](size_t b) { return std::pair{References(baseReferences, b, false), std::string_view()}; },
                      [&](size_t s) { return std::pair{References(sideReferences, s, false), std::string_view()}; },
                      false, true, late);
        return std::move(pairOf);
    }

private:
    void Take(size_t s, int32_t b)
    {
        pairOf[s] = b;
        taken[static_cast<size_t>(b)] = true;
        --sideLeft;
        --baseLeft;
    }

    bool AnyLeft() const { return sideLeft > 0 && baseLeft > 0; }

    // The base heading where a side heading's parent is: -1 at the top.
    int32_t PlaceOf(size_t s) const
    {
        const int32_t parent = side[s].Parent;
        if (parent < 0)
            return -1;
        const int32_t paired = pairOf[static_cast<size_t>(parent)];
        return paired >= 0 ? paired : Unknown;
    }

    // Most headings keep their label and place: each pairs with the next
    // base child of its parent's pair that carries its label, a few
    // siblings on at most (a deleted one, or a whole deleted subtree, is
    // one sibling). This walks both lists about in step and leaves the hash
    // tables below only the few headings that changed.
    void InPlace()
    {
        constexpr int Reach = 8;
        const size_t top = base.Size();
        std::vector<int32_t> firstChild(top + 1, -1), nextSibling(top, -1);
        for (size_t b = top; b-- > 0;)
        {
            if (taken[b])
                continue;
            const int32_t parent = base.Parent(b);
            if (parent < -1)
                continue;
            int32_t& first = firstChild[parent < 0 ? top : static_cast<size_t>(parent)];
            nextSibling[b] = first;
            first = static_cast<int32_t>(b);
        }
        // By base parent (the top last): the child the next side child is
        // looked for from; the first child until then.
        std::vector<int32_t>& cursor = firstChild;
        for (size_t s = 0; s < side.size(); ++s)
        {
            if (pairOf[s] != -1)
                continue;
            const int32_t place = PlaceOf(s);
            if (place == Unknown)
                continue;
            int32_t& from = cursor[place < 0 ? top : static_cast<size_t>(place)];
            const HeadingRecord& record = *side[s].Record;
            const std::string_view label = record.CzLabel.View();
            // Of namesakes there, the one with the very same texts, then the
            // one with the same English label, else the first: a side that
            // deleted one of two keeps the other.
            int32_t found = -1;
            int rank = -1;
            for (int32_t b = from, step = 0; b >= 0 && step < Reach; ++step, b = nextSibling[static_cast<size_t>(b)])
            {
                const auto at = static_cast<size_t>(b);
                if (taken[at] || base.CzLabel(at) != label)
                    continue;
                const int bRank = base.SameTexts(at, record) ? 2 : base.EnLabel(at) == record.EnLabel.View() ? 1 : 0;
                if (bRank > rank)
                {
                    found = b;
                    rank = bRank;
                }
                if (rank == 2)
                    break;
            }
            if (found < 0)
                continue;
            Take(s, found);
            from = nextSibling[static_cast<size_t>(found)];
        }
    }

    // Pairs what is left by a key of two texts: under the paired parent
    // first, all through the side (late false), and then anywhere (late
    // true), so that a heading whose parent pairs late does not lose its
    // place to a moved one. A key whose first text is empty counts only
    // where emptyCounts says so, one whose second is empty only where
    // emptySecond does.
    template <typename BaseKey, typename SideKey>
    void ByKey(BaseKey baseKey, SideKey sideKey, bool emptyCounts, bool emptySecond, bool late)
    {
        auto counts = [&](const std::pair<std::string_view, std::string_view>& key) {
            return (emptyCounts || !key.first.empty()) && (emptySecond || !key.second.empty());
        };
        if (!AnyLeft())
            return;
        std::vector<int32_t> open;
        for (size_t b = 0; b < base.Size(); ++b)
            if (!taken[b] && counts(baseKey(b)))
                open.push_back(static_cast<int32_t>(b));
        if (open.empty())
            return;
        auto keyUnder = [&](int32_t b) {
            const auto [first, second] = baseKey(static_cast<size_t>(b));
            return ChainKey{first, late ? 0 : base.Parent(static_cast<size_t>(b)), second};
        };
        KeyChains<decltype(keyUnder)> chains(keyUnder, open.size());
        chains.Add(open);
        // Late, the parent still comes first: a second table for it.
        auto keyAt = [&](int32_t b) {
            const auto [first, second] = baseKey(static_cast<size_t>(b));
            return ChainKey{first, base.Parent(static_cast<size_t>(b)), second};
        };
        KeyChains<decltype(keyAt)> atParent(keyAt, late ? open.size() : 0);
        if (late)
            atParent.Add(open);
        auto isTaken = [&](int32_t b) { return bool(taken[static_cast<size_t>(b)]); };
        for (size_t s = 0; s < side.size(); ++s)
        {
            if (pairOf[s] != -1)
                continue;
            const auto key = sideKey(s);
            if (!counts(key))
                continue;
            const int32_t place = PlaceOf(s);
            int32_t b = -1;
            if (place != Unknown)
                b = late ? atParent.First({key.first, place, key.second}, isTaken)
                         : chains.First({key.first, place, key.second}, isTaken);
            if (b < 0 && late)
                b = chains.First({key.first, 0, key.second}, isTaken);
            if (b >= 0)
                Take(s, b);
        }
    }

    // Reference keys of the headings left when first asked for, made once:
    // few are left by then. False when no base heading left has any.
    bool References()
    {
        if (referencesMade)
            return anyReferences;
        referencesMade = true;
        for (size_t b = 0; b < base.Size(); ++b)
            if (!taken[b])
                if (const HeadingRecord* record = base.Record(b))
                    anyReferences |= Keep(baseReferences, b, *record);
        if (!anyReferences)
            return false;
        for (size_t s = 0; s < side.size(); ++s)
            if (pairOf[s] == -1)
                Keep(sideReferences, s, *side[s].Record);
        return true;
    }

    // The English label and the reference lists, one after the other.
    struct ReferenceKey
    {
        std::string Text;
        size_t EnglishSize = 0;
    };
    using ReferenceKeys = std::unordered_map<size_t, ReferenceKey>;

    static bool Keep(ReferenceKeys& keys, size_t index, const HeadingRecord& record)
    {
        std::string references = ReferencesKey(record);
        if (references.empty())
            return false;
        const std::string_view english = record.EnLabel.View();
        // A NUL between, which no label holds: the English label ends where it says.
        std::string text(english);
        text.push_back('\0');
        keys.emplace(index, ReferenceKey{text.append(references), english.size() + 1});
        return true;
    }

    // The references of a heading left (with its English label before them
    // when withEnglish says so); empty where it has none.
    static std::string_view References(const ReferenceKeys& keys, size_t index, bool withEnglish)
    {
        const auto found = keys.find(index);
        if (found == keys.end())
            return {};
        const std::string_view text = found->second.Text;
        return withEnglish ? text : text.substr(found->second.EnglishSize);
    }

    const Base& base;
    const HeadingList& side;
    std::vector<int32_t> pairOf; // side -> base
    std::vector<bool> taken;     // base
    const Renames renames;
    size_t sideLeft = 0, baseLeft = 0;
    ReferenceKeys baseReferences, sideReferences;
    bool referencesMade = false;
    bool anyReferences = false;
};

} // namespace pairing_detail

template <typename Base>
std::vector<int32_t> PairHeadingsWith(const Base& base, const HeadingList& side, std::vector<int32_t> pairOf,
                                      const std::vector<bool>& open, Renames renames)
{
    return pairing_detail::Pairing<Base>(base, side, std::move(pairOf), open, renames).Run();
}
