/*
 * Keeps a table from handle to Czech item, whose slot 0 stays null so that 0 names no heading.
 */
#include "model/HeadingHandles.h"

uint32_t HeadingHandles::Add(const wxTreeItemId& czItem)
{
    items.push_back(czItem);
    return static_cast<uint32_t>(items.size() - 1);
}

void HeadingHandles::Set(uint32_t handle, const wxTreeItemId& czItem)
{
    if (handle == 0)
        return;
    // Recovered edits bring back headings made after the file was read.
    if (handle >= items.size())
        items.resize(size_t{handle} + 1);
    items[handle] = czItem;
}

void HeadingHandles::Forget(uint32_t handle, const wxTreeItemId& czItem)
{
    // After a move the number already names the new item, so forgetting the old one must leave it
    // alone.
    if (handle < items.size() && items[handle] == czItem)
        items[handle].Unset();
}

wxTreeItemId HeadingHandles::Item(uint32_t handle) const
{
    return handle != 0 && handle < items.size() ? items[handle] : wxTreeItemId();
}

void HeadingHandles::Clear()
{
    items.assign(1, wxTreeItemId());
    ++numbering;
}
