// Keys of both trees that every desktop tree editor offers besides its mouse
// gestures: F2 renames, the menu key and Shift+F10 open the context menu.

#include "trees/CzTreeClass.h"
#include "trees/EnTreeClass.h"

namespace
{

bool IsLabelEditKey(const wxKeyEvent& key)
{
    return key.GetKeyCode() == WXK_F2 && key.GetModifiers() == wxMOD_NONE;
}

bool IsContextMenuKey(const wxKeyEvent& key)
{
    const int code = key.GetKeyCode();
    return code == WXK_MENU || code == WXK_WINDOWS_MENU || (code == WXK_F10 && key.GetModifiers() == wxMOD_SHIFT);
}

// The edit a slow second click starts, with the same rules (the root stays).
void EditSelectedLabel(wxTreeCtrl& tree)
{
    const wxTreeItemId item = tree.GetSelection();
    if (item.IsOk())
        tree.EditLabel(item);
}

} // namespace

void CzTreeClass::OnTreeKeyDown(wxTreeEvent& event)
{
    const wxKeyEvent& key = event.GetKeyEvent();
    if (IsLabelEditKey(key))
        EditSelectedLabel(*this);
    else if (IsContextMenuKey(key))
    {
        const wxTreeItemId item = GetSelection();
        if (item.IsOk())
            ShowContextMenu(item, wxDefaultPosition);
    }
    else
        event.Skip();
}

void EnTreeClass::OnTreeKeyDown(wxTreeEvent& event)
{
    if (IsLabelEditKey(event.GetKeyEvent()))
        EditSelectedLabel(*this);
    else
        event.Skip();
}
