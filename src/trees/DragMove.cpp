#include "trees/CzTreeClass.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/UndoRedo.h"

#include <wx/log.h>

void CzTreeClass::OnLeftDown(wxMouseEvent& event)
{
    // The generic tree names its current item as the dragged one, also when
    // the drag starts on an expand button or beside every label; where the
    // button went down tells which heading, if any, is taken.
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    PressedItem = (flags & wxTREE_HITTEST_ONITEMLABEL) ? item : wxTreeItemId();
    event.Skip();
}

void CzTreeClass::OnBeginDrag(wxTreeEvent& event)
{
    const wxTreeItemId item = PressedItem;
    PressedItem = wxTreeItemId();
    if (!item.IsOk() || item == GetRootItem())
        return; // not allowed: the toolkit does not start the drag
    DraggedItem = item;
    event.Allow();
}

void CzTreeClass::OnEndDrag(wxTreeEvent& event)
{
    const wxTreeItemId source = DraggedItem;
    const wxTreeItemId target = event.GetItem();
    DraggedItem = wxTreeItemId();
    if (!source.IsOk())
        return;
    if (!target.IsOk() || target == GetRootItem())
    {
        wxLogWarning(_("This is not a valid destination."));
        return;
    }
    // Onto itself, or onto the sibling it already follows: nothing moves,
    // and no edit is made.
    if (target == source || (GetItemParent(target) == GetItemParent(source) && GetPrevSibling(source) == target))
        return;
    for (wxTreeItemId up = GetItemParent(target); up.IsOk(); up = GetItemParent(up))
    {
        if (up == source)
        {
            wxLogError(_("You cannot move an item into itself!"));
            return;
        }
    }
    UndoStep step;
    step.Name = StepName(_("move of '%s'"), *Record(source));
    step.UndoFocus = step.RedoFocus = HandleOf(source);
    step.Changes.push_back(MoveChange{HandleOf(source), HandleOf(GetItemParent(source)),
                                      HandleOf(GetPrevSibling(source)), HandleOf(GetItemParent(target)),
                                      HandleOf(target)});
    MoveItemAfter(source, target);
    CurrentDocument->SetModified(true);
    RecordStep(std::move(step));
}
