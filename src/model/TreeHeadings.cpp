#include "model/TreeHeadings.h"

#include "app/Globals.h"
#include "model/TreeClasses.h"

TreeHeadings CollectHeadings(const wxTreeItemId& start)
{
    TreeHeadings headings;
    if (!start.IsOk())
        return headings;
    // Explicit stack of (item, its list index): deep trees must not exhaust
    // the call stack. Children are taken with the cookie: the next sibling
    // of an item costs a search among all its siblings.
    struct Frame
    {
        wxTreeItemId Item;
        wxTreeItemIdValue Cookie;
        wxTreeItemId Next;
        int32_t Parent;
        int32_t Depth;
    };
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = CzTree->GetFirstChild(start, cookie);
    std::vector<Frame> frames{{start, cookie, first, -1, 1}};
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (!top.Next.IsOk())
        {
            frames.pop_back();
            continue;
        }
        const wxTreeItemId item = top.Next;
        const int32_t parent = top.Parent;
        const int32_t depth = top.Depth;
        top.Next = CzTree->GetNextChild(top.Item, top.Cookie);
        const auto index = static_cast<int32_t>(headings.List.size());
        headings.List.push_back({CzTree->Record(item), parent, depth});
        headings.Items.push_back(item);
        const wxTreeItemId child = CzTree->GetFirstChild(item, cookie);
        if (child.IsOk())
            frames.push_back({item, cookie, child, index, depth + 1});
    }
    return headings;
}
