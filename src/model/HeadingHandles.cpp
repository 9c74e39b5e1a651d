#include "model/HeadingHandles.h"

uint32_t HeadingHandles::Add(const wxTreeItemId& czItem)
{
    items.push_back(czItem);
    return static_cast<uint32_t>(items.size() - 1);
}

void HeadingHandles::Set(uint32_t handle, const wxTreeItemId& czItem)
{
    if (handle != 0 && handle < items.size())
        items[handle] = czItem;
}

void HeadingHandles::Forget(uint32_t handle, const wxTreeItemId& czItem)
{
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
}
