#pragma once

#include <wx/treebase.h>

#include <cstdint>
#include <vector>

// Gives every heading a number that stays its own while the document is
// open, and finds the heading's Czech item by it. A tree item id does not
// last: moving a heading and taking a deletion back create new items, and a
// new item may reuse a deleted one's id. The undo history names headings by
// these numbers instead. 0 names no heading.
class HeadingHandles
{
public:
    // A new number for the heading of this item.
    uint32_t Add(const wxTreeItemId& czItem);
    // The heading of the number has a new item.
    void Set(uint32_t handle, const wxTreeItemId& czItem);
    // The item is going; its number names no item unless it names a newer one.
    void Forget(uint32_t handle, const wxTreeItemId& czItem);
    // The Czech item of the heading; null when it has none now.
    wxTreeItemId Item(uint32_t handle) const;
    // One more than the largest number given so far.
    size_t Count() const { return items.size(); }
    // Forgets every number: the headings are numbered anew from here on.
    void Clear();
    // Tells one numbering from the next: what remembers headings by their
    // numbers is stale once it changes.
    uint64_t Numbering() const { return numbering; }

private:
    std::vector<wxTreeItemId> items = std::vector<wxTreeItemId>(1);
    uint64_t numbering = 1;
};
