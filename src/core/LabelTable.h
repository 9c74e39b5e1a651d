#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Numbers (of headings) by the hash of a label: a multiset of (hash, number)
// pairs in one open-addressed table with linear probing, eight bytes a slot
// and at most three quarters full. It holds no text: whoever asks checks
// each number it is given against the label that number names, so that two
// labels of one hash are told apart and the labels are stored only once.
class LabelTable
{
public:
    static uint32_t Hash(std::string_view label);

    // Adds a pair; the number is never 0. A number may be held under several
    // hashes, and a hash under several numbers.
    void Insert(uint32_t hash, uint32_t number);
    // Takes out one pair; false when it is not held.
    bool Erase(uint32_t hash, uint32_t number);
    // Calls visit(number) for each number held under the hash, until visit
    // gives false.
    template <typename Visit>
    void ForEach(uint32_t hash, Visit&& visit) const
    {
        if (slots.empty())
            return;
        for (size_t i = Home(hash); slots[i].Number != 0; i = Next(i))
            if (slots[i].Hash == hash && !visit(slots[i].Number))
                return;
    }

    // Room for this many pairs without growing.
    void Reserve(size_t pairs);
    // Empties the table and gives its memory back.
    void Clear();
    size_t Size() const { return count; }
    size_t Bytes() const { return slots.capacity() * sizeof(Slot); }

private:
    struct Slot
    {
        uint32_t Hash;
        uint32_t Number; // 0: free
    };
    size_t Home(uint32_t hash) const { return static_cast<size_t>((uint64_t{hash} * slots.size()) >> 32); }
    size_t Next(size_t i) const { return i + 1 == slots.size() ? 0 : i + 1; }
    void Rehash(size_t slotCount);

    std::vector<Slot> slots;
    size_t count = 0;
};

// How many of the numbers held under a label's hash carry that label
// (counting stops at two), and the first of them.
struct LabelCarriers
{
    uint32_t First = 0;
    unsigned Count = 0;
    // The one carrier; 0 when none or several carry the label.
    uint32_t One() const { return Count == 1 ? First : 0; }
};

// labelOf(number) gives the label a number names now.
template <typename LabelOf>
LabelCarriers CarriersOf(const LabelTable& table, std::string_view label, LabelOf&& labelOf)
{
    LabelCarriers carriers;
    table.ForEach(LabelTable::Hash(label), [&](uint32_t number) {
        if (labelOf(number) != label)
            return true;
        if (carriers.Count++ == 0)
            carriers.First = number;
        return carriers.Count < 2;
    });
    return carriers;
}
