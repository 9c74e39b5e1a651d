#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// A text and a place (a parent, or 0 where the place does not count) that
// items are looked up by, and a second text where one alone does not tell.
struct ChainKey
{
    std::string_view Text;
    int32_t Place = 0;
    std::string_view Second = {};

    friend bool operator==(const ChainKey&, const ChainKey&) = default;
};

// Items chained under their keys, each chain in the order the items were
// added, for pairing two versions of a list: a lookup takes the first item
// of its chain that is not taken yet, so duplicates pair in order. Taken
// items are skipped once and for all, which keeps a long chain of one label
// (every heading without a name, say) linear. Open addressing over one
// array: a node per item would cost an allocation each at half a million.
// keyOf(index) gives an added item's key; it must stay the same while the
// table is used.
template <typename KeyOf>
class KeyChains
{
public:
    KeyChains(KeyOf keyOf, size_t itemCount) : keyOf(keyOf)
    {
        items.reserve(itemCount);
        next.reserve(itemCount);
        size_t capacity = 16;
        while (capacity < 2 * itemCount)
            capacity *= 2;
        slots.assign(capacity, Slot{});
        mask = capacity - 1;
    }

    // Adds items in their order.
    void Add(const std::vector<int32_t>& added)
    {
        // Backwards, each put at the head of its chain: the chains end up in order.
        for (auto item = added.rbegin(); item != added.rend(); ++item)
        {
            Slot* slot = Find(keyOf(*item), true);
            const auto place = static_cast<int32_t>(items.size());
            items.push_back(*item);
            next.push_back(slot->Head);
            slot->Head = slot->Origin = place;
        }
    }

    // The first item under the key that taken(item) is false for; -1 when none.
    template <typename Taken>
    int32_t First(const ChainKey& key, const Taken& taken)
    {
        Slot* slot = Find(key, false);
        if (!slot)
            return -1;
        while (slot->Head >= 0 && taken(items[static_cast<size_t>(slot->Head)]))
            slot->Head = next[static_cast<size_t>(slot->Head)];
        return slot->Head < 0 ? -1 : items[static_cast<size_t>(slot->Head)];
    }

private:
    struct Slot
    {
        uint32_t Hash = 0;
        int32_t Origin = -1; // the place of an item of the chain, which tells its key; -1: an empty slot
        int32_t Head = -1;   // the place of the first item not known to be taken; -1 once all are
    };

    static uint32_t HashOf(const ChainKey& key)
    {
        size_t hash = std::hash<std::string_view>{}(key.Text) ^
                      (static_cast<size_t>(static_cast<uint32_t>(key.Place)) * 0x9E3779B97F4A7C15ull);
        if (!key.Second.empty())
            hash ^= std::hash<std::string_view>{}(key.Second) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }

    // The slot of the key's chain; without it, the empty slot it would take
    // when adding, else nullptr.
    Slot* Find(const ChainKey& key, bool adding)
    {
        const uint32_t hash = HashOf(key);
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            Slot& slot = slots[i];
            if (slot.Origin < 0)
            {
                if (!adding)
                    return nullptr;
                slot.Hash = hash;
                return &slot;
            }
            if (slot.Hash == hash && keyOf(items[static_cast<size_t>(slot.Origin)]) == key)
                return &slot;
        }
    }

    KeyOf keyOf;
    std::vector<int32_t> items; // by place, in the order added
    std::vector<int32_t> next;  // by place: the place of the next item of its chain
    std::vector<Slot> slots;
    size_t mask = 0;
};
