#pragma once

#include <cstdint>
#include <vector>

// The order of one parent's children merged from three versions. Each list
// holds the ids of the children that the merged parent keeps, in the order
// that version has them (a child the version lacks, or keeps elsewhere, left
// out); an id is below the count given at construction and in a list once.
//
// The order of the side that rearranged the children both sides have is
// taken (MINE's when both did, a conflict unless they agree); the children
// only the other side has follow, each after the one it follows there. Where
// both sides put children at the same place, MINE's come first.
class SiblingOrder
{
public:
    explicit SiblingOrder(size_t idCount) : marks(idCount, 0), position(idCount, -1) {}

    // The merged order into order; false when the two sides rearranged the
    // children they share differently.
    bool Merge(const std::vector<int32_t>& base, const std::vector<int32_t>& mine, const std::vector<int32_t>& theirs,
               std::vector<int32_t>& order);

private:
    std::vector<uint8_t> marks;    // by id: in which lists it stands; all 0 between merges
    std::vector<int32_t> position; // by id: its place in the list being built
};
