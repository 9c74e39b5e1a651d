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
    // sibling of an item alone searches its parent's children. A second
    // cookie runs a few siblings ahead and asks for their items' memory, so
    // that a walk of half a million items does not wait for each in turn.
    struct Frame
    {
        wxTreeItemId Parent;
        wxTreeItemIdValue Cookie;
        wxTreeItemId Next;
        wxTreeItemIdValue AheadCookie;
        bool AheadLeft;
    };
    constexpr int Lookahead = 8;
    const auto stepAhead = [&tree](Frame& frame) {
        if (!frame.AheadLeft)
            return;
        const wxTreeItemId ahead = tree.GetNextChild(frame.Parent, frame.AheadCookie);
        frame.AheadLeft = ahead.IsOk();
        if (frame.AheadLeft)
        {
            const char* memory = static_cast<const char*>(ahead.GetID());
            __builtin_prefetch(memory);
            __builtin_prefetch(memory + 64);
        }
    };
    const auto enter = [&](const wxTreeItemId& parent) {
        Frame frame;
        frame.Parent = parent;
        frame.Next = tree.GetFirstChild(parent, frame.Cookie);
        frame.AheadCookie = frame.Cookie;
        frame.AheadLeft = frame.Next.IsOk();
        for (int i = 0; i < Lookahead; ++i)
            stepAhead(frame);
        return frame;
    };
    if (!start.IsOk())
        return true;
    std::vector<Frame> frames{enter(start)};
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
        stepAhead(top);
        if (!visit(item, depth))
            return false;
        if (maxDepth > 0 && depth >= maxDepth)
            continue;
        Frame below = enter(item);
        if (below.Next.IsOk())
            frames.push_back(below);
    }
    return true;
}
