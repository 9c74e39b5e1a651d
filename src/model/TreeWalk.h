#pragma once

#include <wx/treectrl.h>

#include <vector>

// Visits the items below start in pre-order: each item before its
// descendants, children in tree order; start itself is not visited.
// visit(item, depth) is called with depth 1 for start's children and gives
// false to end the walk. With maxDepth above 0, items deeper than it are not
// visited. An item's children are looked at only after it was visited, so
// the visit may reorder them. Gives false when a visit ended the walk.
template <typename Visit>
bool WalkPreOrder(const wxTreeCtrl& tree, const wxTreeItemId& start, Visit&& visit, int maxDepth = 0)
{
    // An explicit stack keeps very deep trees from exhausting the call stack.
    // Siblings are walked with their parent's cookie: finding the next
    // sibling of an item alone searches its parent's children.
    struct Frame
    {
        wxTreeItemId Parent;
        wxTreeItemIdValue Cookie;
        wxTreeItemId Next;
    };
    if (!start.IsOk())
        return true;
    std::vector<Frame> frames(1);
    frames.back().Parent = start;
    frames.back().Next = tree.GetFirstChild(start, frames.back().Cookie);
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (!top.Next.IsOk())
        {
            frames.pop_back();
            continue;
        }
        const wxTreeItemId item = top.Next;
        const int depth = static_cast<int>(frames.size());
        top.Next = tree.GetNextChild(top.Parent, top.Cookie);
        if (!visit(item, depth))
            return false;
        if (maxDepth > 0 && depth >= maxDepth)
            continue;
        Frame below;
        below.Parent = item;
        below.Next = tree.GetFirstChild(item, below.Cookie);
        if (below.Next.IsOk())
            frames.push_back(below);
    }
    return true;
}
