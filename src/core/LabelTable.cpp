#include "core/LabelTable.h"

#include <algorithm>
#include <functional>

uint32_t LabelTable::Hash(std::string_view label)
{
    const uint64_t hash = std::hash<std::string_view>()(label);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void LabelTable::Insert(uint32_t hash, uint32_t number)
{
    // At most three quarters full: a missing label is then found missing
    // after a few slots. Growing to three fifths full keeps the table small
    // and still gives a quarter more room before the next growth.
    if ((count + 1) * 4 > slots.size() * 3)
        Rehash((count + 1) * 5 / 3);
    size_t i = Home(hash);
    while (slots[i].Number != 0)
        i = Next(i);
    slots[i] = {hash, number};
    ++count;
}

bool LabelTable::Erase(uint32_t hash, uint32_t number)
{
    if (slots.empty())
        return false;
    size_t i = Home(hash);
    while (slots[i].Number != number || slots[i].Hash != hash)
    {
        if (slots[i].Number == 0)
            return false;
        i = Next(i);
    }
    // The pairs after it move up where that leaves none of them before its
    // home slot, so that no run of slots has a hole and no mark of a removed
    // pair is needed.
    for (size_t j = Next(i); slots[j].Number != 0; j = Next(j))
    {
        const size_t home = Home(slots[j].Hash);
        const bool homeInRange = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (homeInRange)
            continue;
        slots[i] = slots[j];
        i = j;
    }
    slots[i] = {};
    --count;
    return true;
}

void LabelTable::Reserve(size_t pairs)
{
    if (pairs * 4 > slots.size() * 3)
        Rehash(pairs * 4 / 3 + 1);
}

void LabelTable::Clear()
{
    std::vector<Slot>().swap(slots);
    count = 0;
}

void LabelTable::Rehash(size_t slotCount)
{
    std::vector<Slot> old(std::max<size_t>(slotCount, 16));
    old.swap(slots);
    for (const Slot& slot : old)
    {
        if (slot.Number == 0)
            continue;
        size_t i = Home(slot.Hash);
        while (slots[i].Number != 0)
            i = Next(i);
        slots[i] = slot;
    }
}
