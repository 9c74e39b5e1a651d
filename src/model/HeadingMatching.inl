#pragma once

#include <wx/treectrl.h>

template <typename Visit>
void WalkBelow(const wxTreeCtrl& tree, const wxTreeItemId& start, int32_t depthLimit, int level, Visit visit)
{
    // An explicit stack keeps very deep trees from exhausting the call stack.
    struct Frame
    {
        wxTreeItemId Parent;
        wxTreeItemIdValue Cookie;
        wxTreeItemId Next;
        int Level;
    };
    auto reaches = [depthLimit](int lvl) { return depthLimit == 0 || depthLimit >= lvl; };
    if (!start.IsOk() || !reaches(level))
        return;
    std::vector<Frame> frames;
    frames.push_back({start, nullptr, {}, level});
    frames.back().Next = tree.GetFirstChild(start, frames.back().Cookie);
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (!top.Next.IsOk())
        {
            frames.pop_back();
            continue;
        }
        const wxTreeItemId child = top.Next;
        const int childLevel = top.Level;
        top.Next = tree.GetNextChild(top.Parent, top.Cookie);
        if (!visit(child))
            return;
        if (tree.ItemHasChildren(child) && reaches(childLevel + 1))
        {
            frames.push_back({child, nullptr, {}, childLevel + 1});
            frames.back().Next = tree.GetFirstChild(child, frames.back().Cookie);
        }
    }
}
