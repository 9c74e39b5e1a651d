#include "core/HeadingPairing.h"

#include "core/KeyChains.h"

#include <string>
#include <unordered_map>

namespace
{

constexpr int32_t Unknown = INT32_MIN; // a parent not paired (yet)

class Pairing
{
public:
    Pairing(const HeadingList& base, const HeadingList& side)
        : base(base), side(side), pairOf(side.size(), -1), taken(base.size(), false)
    {
    }

    std::vector<int32_t> Run()
    {
        InPlace();
        ByKey([](const HeadingRecord& r) { return r.CzLabel.View(); }, true);
        if (!AnyLeft())
            return std::move(pairOf);
        ByKey([](const HeadingRecord& r) { return r.EnLabel.View(); }, false);
        ByReferences();
        return std::move(pairOf);
    }

private:
    void Take(size_t s, int32_t b)
    {
        pairOf[s] = b;
        taken[static_cast<size_t>(b)] = true;
    }

    bool AnyLeft() const
    {
        bool sideLeft = false, baseLeft = false;
        for (const int32_t b : pairOf)
            sideLeft |= b < 0;
        for (const bool t : taken)
            baseLeft |= !t;
        return sideLeft && baseLeft;
    }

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
        std::vector<int32_t> firstChild(base.size() + 1, -1), nextSibling(base.size(), -1);
        for (size_t b = base.size(); b-- > 0;)
        {
            int32_t& first = firstChild[base[b].Parent < 0 ? base.size() : static_cast<size_t>(base[b].Parent)];
            nextSibling[b] = first;
            first = static_cast<int32_t>(b);
        }
        // By base parent (the top last): the child the next side child is
        // looked for from; the first child until then.
        std::vector<int32_t>& cursor = firstChild;
        for (size_t s = 0; s < side.size(); ++s)
        {
            const int32_t place = PlaceOf(s);
            if (place == Unknown)
                continue;
            int32_t& from = cursor[place < 0 ? base.size() : static_cast<size_t>(place)];
            const std::string_view label = side[s].Record->CzLabel.View();
            // Of duplicates there, the one with the very same texts, else
            // the first: a side that deleted one of two keeps the other.
            int32_t found = -1;
            for (int32_t b = from, step = 0; b >= 0 && step < Reach; ++step, b = nextSibling[static_cast<size_t>(b)])
            {
                const HeadingRecord& record = *base[static_cast<size_t>(b)].Record;
                if (record.CzLabel.View() != label)
                    continue;
                if (found < 0)
                    found = b;
                if (SameTexts(record, *side[s].Record))
                {
                    found = b;
                    break;
                }
            }
            if (found < 0)
                continue;
            Take(s, found);
            from = nextSibling[static_cast<size_t>(found)];
        }
    }

    // Pairs what is left by a text of the record: under the paired parent
    // first, all through the side, and only then anywhere, so that a heading
    // whose parent pairs late does not lose its place to a moved one.
    template <typename TextOf>
    void ByKey(TextOf textOf, bool emptyCounts)
    {
        std::vector<int32_t> open;
        for (size_t b = 0; b < base.size(); ++b)
            if (!taken[b] && (emptyCounts || !textOf(*base[b].Record).empty()))
                open.push_back(static_cast<int32_t>(b));
        if (open.empty())
            return;
        auto text = [&](int32_t b) { return textOf(*base[static_cast<size_t>(b)].Record); };
        auto underParent = [&](int32_t b) { return ChainKey{text(b), base[static_cast<size_t>(b)].Parent}; };
        auto anywhere = [&](int32_t b) { return ChainKey{text(b), 0}; };
        KeyChains<decltype(underParent)> byParent(underParent, open.size());
        KeyChains<decltype(anywhere)> byText(anywhere, open.size());
        byParent.Add(open);
        byText.Add(open);
        auto isTaken = [&](int32_t b) { return bool(taken[static_cast<size_t>(b)]); };

        for (const bool late : {false, true})
            for (size_t s = 0; s < side.size(); ++s)
            {
                if (pairOf[s] >= 0)
                    continue;
                const std::string_view label = textOf(*side[s].Record);
                if (label.empty() && !emptyCounts)
                    continue;
                const int32_t place = PlaceOf(s);
                int32_t b = place == Unknown ? -1 : byParent.First({label, place}, isTaken);
                if (b < 0 && late)
                    b = byText.First({label, 0}, isTaken);
                if (b >= 0)
                    Take(s, b);
            }
    }

    static std::string References(const HeadingRecord& r)
    {
        if (r.CzSee.empty() && r.CzAlso.empty() && r.EnSee.empty() && r.EnAlso.empty())
            return {};
        std::string key;
        for (const RecordText* list : {&r.CzSee, &r.CzAlso, &r.EnSee, &r.EnAlso})
            key.append(list->View()).push_back('\0');
        return key;
    }

    // The four lists together, for a heading renamed in both languages.
    void ByReferences()
    {
        // Only the few headings left need their key made.
        std::unordered_map<const HeadingRecord*, std::string> keys;
        for (size_t b = 0; b < base.size(); ++b)
            if (!taken[b])
                keys.emplace(base[b].Record, References(*base[b].Record));
        if (keys.empty())
            return;
        for (size_t s = 0; s < side.size(); ++s)
            if (pairOf[s] < 0)
                keys.emplace(side[s].Record, References(*side[s].Record));
        ByKey([&](const HeadingRecord& r) { return std::string_view(keys.at(&r)); }, false);
    }

    const HeadingList& base;
    const HeadingList& side;
    std::vector<int32_t> pairOf; // side -> base
    std::vector<bool> taken;     // base
};

} // namespace

std::vector<int32_t> PairHeadings(const HeadingList& base, const HeadingList& side)
{
    return Pairing(base, side).Run();
}
