/*
 * Files each heading's index under its parent; adding one turns -1 into owner 0.
 */
#include "core/HeadingLists.h"

HeadingLists ChildrenOf(const HeadingList& list)
{
    return ListsOf(list.size() + 1, [&](const auto& put) {
        for (size_t h = 0; h < list.size(); ++h)
            put(static_cast<size_t>(list[h].Parent + 1), static_cast<uint32_t>(h));
    });
}
