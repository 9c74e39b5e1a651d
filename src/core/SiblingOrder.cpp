#include "core/SiblingOrder.h"

namespace
{

constexpr uint8_t InBase = 1, InMine = 2, InTheirs = 4, InAll = 7;

// Whether two lists give the ids that stand in all three in the same order.
bool SameOrder(const std::vector<int32_t>& a, const std::vector<int32_t>& b, const std::vector<uint8_t>& marks)
{
    size_t i = 0, j = 0;
    for (;;)
    {
        while (i < a.size() && marks[static_cast<size_t>(a[i])] != InAll)
            ++i;
        while (j < b.size() && marks[static_cast<size_t>(b[j])] != InAll)
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i++] != b[j++])
            return false;
    }
}

} // namespace

bool SiblingOrder::Merge(const std::vector<int32_t>& base, const std::vector<int32_t>& mine,
                         const std::vector<int32_t>& theirs, std::vector<int32_t>& order)
{
    for (const auto& [list, mark] : {std::pair{&base, InBase}, {&mine, InMine}, {&theirs, InTheirs}})
        for (const int32_t id : *list)
            marks[static_cast<size_t>(id)] |= mark;
    const bool mineMoved = !SameOrder(mine, base, marks);
    const bool theirsMoved = !SameOrder(theirs, base, marks);
    const bool agreed = !(mineMoved && theirsMoved) || SameOrder(mine, theirs, marks);

    // The side whose order is kept, and the other, whose extra children
    // are fitted in.
    const bool mineFirst = mineMoved || !theirsMoved;
    const std::vector<int32_t>& kept = mineFirst ? mine : theirs;
    const std::vector<int32_t>& fitted = mineFirst ? theirs : mine;
    const uint8_t keptMark = mineFirst ? InMine : InTheirs;
    const uint8_t fittedMark = mineFirst ? InTheirs : InMine;

    // A list linked by place: after(p) is the place following place p,
    // after(-1) the first; -1 ends the list.
    std::vector<int32_t> ids(kept), next;
    ids.reserve(kept.size() + fitted.size());
    next.reserve(kept.size() + fitted.size() + 1);
    next.push_back(kept.empty() ? -1 : 0);
    for (size_t p = 0; p < kept.size(); ++p)
    {
        next.push_back(p + 1 < kept.size() ? static_cast<int32_t>(p + 1) : -1);
        position[static_cast<size_t>(kept[p])] = static_cast<int32_t>(p);
    }
    auto after = [&](int32_t p) -> int32_t& { return next[static_cast<size_t>(p + 1)]; };

    int32_t previous = -1; // the place the next fitted child goes after
    for (const int32_t id : fitted)
    {
        if (marks[static_cast<size_t>(id)] & keptMark)
        {
            previous = position[static_cast<size_t>(id)];
            continue;
        }
        // MINE's children go first at a place both sides added to: theirs
        // go after the run of children only MINE has.
        if (mineFirst)
            while (after(previous) >= 0 && !(marks[static_cast<size_t>(ids[static_cast<size_t>(after(previous))])] &
                                              fittedMark))
                previous = after(previous);
        const auto place = static_cast<int32_t>(ids.size());
        ids.push_back(id);
        next.push_back(after(previous));
        after(previous) = place;
        position[static_cast<size_t>(id)] = place;
        previous = place;
    }

    order.clear();
    for (int32_t p = after(-1); p >= 0; p = after(p))
        order.push_back(ids[static_cast<size_t>(p)]);
    for (const std::vector<int32_t>* list : {&base, &mine, &theirs})
        for (const int32_t id : *list)
            marks[static_cast<size_t>(id)] = 0;
    return agreed;
}
