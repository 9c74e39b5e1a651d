#include "model/TreeHeadings.h"

#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

TreeHeadings CollectHeadings(const CzTreeBase& tree, const wxTreeItemId& start)
{
    TreeHeadings headings;
    // The heading last listed at each depth: in pre-order it is the parent
    // of the next heading one level deeper.
    std::vector<int32_t> lastAtDepth{-1};
    WalkPreOrder(tree, start, [&](const wxTreeItemId& item, int depth) {
        const auto index = static_cast<int32_t>(headings.List.size());
        headings.List.push_back({tree.Record(item), lastAtDepth[static_cast<size_t>(depth - 1)], depth});
        headings.Items.push_back(item);
        if (lastAtDepth.size() <= static_cast<size_t>(depth))
            lastAtDepth.resize(static_cast<size_t>(depth) + 1);
        lastAtDepth[static_cast<size_t>(depth)] = index;
        return true;
    });
    return headings;
}
