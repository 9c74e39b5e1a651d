/*
 * Numbers texts through a table that keeps a hash and an id per slot and reads the text itself
 * only when the hashes match. Add and Find both go through Probe, whose endless loop stops because
 * at least half the slots stay empty.
 */
#include "core/TextIndex.h"

#include "core/HugePages.h"

#include <bit>
#include <functional>

uint32_t TextIndex::Hash(std::string_view text)
{
    const size_t hash = std::hash<std::string_view>{}(text);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// The table is touched at random: huge pages save most of the address
// cache's misses and the faults of a fresh table.
TextIndex::TextIndex(size_t expected)
{
    // 1000 expected texts give 2048 slots, and the table first grows at the 1025th text.
    const size_t size = std::bit_ceil(std::max<size_t>(expected * 2, 16));
    ReserveInHugePages(slots, size);
    slots.resize(size);
    ReserveInHugePages(texts, expected);
}

size_t TextIndex::Probe(std::string_view text, uint32_t hash) const
{
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const Slot& slot = slots[i];
        if (slot.Id == None || (slot.Hash == hash && texts[slot.Id] == text))
            return i;
    }
}

uint32_t TextIndex::Add(std::string_view text, uint32_t hash)
{
    Slot& slot = slots[Probe(text, hash)];
    if (slot.Id != None)
        return slot.Id;
    slot = {hash, static_cast<uint32_t>(texts.size())};
    texts.push_back(text);
    // Read before Grow, which swaps away the table that slot refers to.
    const uint32_t id = slot.Id;
    if (texts.size() * 2 > slots.size())
        Grow();
    return id;
}

uint32_t TextIndex::Find(std::string_view text) const
{
    return slots[Probe(text, Hash(text))].Id;
}

void TextIndex::Grow()
{
    std::vector<Slot> old;
    ReserveInHugePages(old, slots.size() * 2);
    old.resize(slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old)
    {
        if (slot.Id == None)
            continue;
        // The texts are distinct, so the stored hash finds the new place without comparing them.
        size_t i = slot.Hash & mask;
        while (slots[i].Id != None)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
}
