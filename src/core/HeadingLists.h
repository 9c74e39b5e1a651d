#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <span>
#include <vector>

// Lists of headings by owner, in one block: those of owner o at
// Flat[Start[o] .. Start[o + 1]). A vector per owner would cost an
// allocation each at half a million headings.
struct HeadingLists
{
    std::vector<uint32_t> Start;
    std::vector<uint32_t> Flat;

    std::span<const uint32_t> Range(size_t owner) const
    {
        return {Flat.data() + Start[owner], Flat.data() + Start[owner + 1]};
    }
};

// The lists of (owner, member) pairs that forEachPair hands to the function
// it is given, twice: counted, then placed, an owner's members in the order
// handed.
template <typename ForEachPair>
HeadingLists ListsOf(size_t owners, const ForEachPair& forEachPair)
{
    HeadingLists lists;
    lists.Start.assign(owners + 1, 0);
    forEachPair([&](size_t owner, uint32_t) { ++lists.Start[owner + 1]; });
    for (size_t i = 1; i < lists.Start.size(); ++i)
        lists.Start[i] += lists.Start[i - 1];
    lists.Flat.resize(lists.Start.back());
    std::vector<uint32_t> next(lists.Start.begin(), lists.Start.end() - 1);
    forEachPair([&](size_t owner, uint32_t member) { lists.Flat[next[owner]++] = member; });
    return lists;
}

// The children of each heading of the list in its order, owned by the
// parent's index + 1: the top-level ones by 0, those of list[i] by i + 1.
HeadingLists ChildrenOf(const HeadingList& list);
