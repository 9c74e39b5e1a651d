#include "app/Globals.h"
#include "app/MainFrame.h"
#include "core/ShortenedText.h"
#include "model/TreeClasses.h"
#include "search/ResultsFrame.h"

#include <wx/listbox.h>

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
    if (target == source)
        return;
    for (wxTreeItemId up = GetItemParent(target); up.IsOk(); up = GetItemParent(up))
    {
        if (up == source)
        {
            wxLogError(_("You cannot move an item into itself!"));
            return;
        }
    }
    MoveItemAfter(source, target);
    MainFrame->SetModified(true);
}

void CzTreeClass::MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target)
{
    ItemData* old = Record(source);
    auto* copy = new ItemData(*old);
    const wxTreeItemId czItem = InsertItem(GetItemParent(target), target, ShortenedText(copy->CzLabel.View()), -1, -1, copy);
    const wxTreeItemId enTarget = Record(target)->EnId;
    const wxTreeItemId enItem =
        EnTree->InsertItem(EnTree->GetItemParent(enTarget), enTarget, ShortenedText(copy->EnLabel.View()), -1, -1,
                           new PItemData(copy));
    copy->CzId = czItem;
    copy->EnId = enItem;

    FoundListBox->Clear();
    HistoryListBox->Clear();
    CopyChildsRecursive(source, czItem);

    const wxTreeItemId oldEnItem = old->EnId;
    Delete(source); // destroys the old records
    EnTree->Delete(oldEnItem);
}

void CzTreeClass::CopyChildsRecursive(const wxTreeItemId& oldParent, const wxTreeItemId& newParent)
{
    // Each pair's children are appended in order, so the pairs may be worked
    // off in any order; a stack keeps deep subtrees off the call stack.
    std::vector<std::pair<wxTreeItemId, wxTreeItemId>> pending{{oldParent, newParent}};
    while (!pending.empty())
    {
        const auto [oldItem, newItem] = pending.back();
        pending.pop_back();
        const wxTreeItemId enParent = Record(newItem)->EnId;
        for (const wxTreeItemId& child : ChildrenOf(*this, oldItem))
        {
            auto* copy = new ItemData(*Record(child));
            copy->CzId = AppendItem(newItem, ShortenedText(copy->CzLabel.View()), -1, -1, copy);
            copy->EnId = EnTree->AppendItem(enParent, ShortenedText(copy->EnLabel.View()), -1, -1, new PItemData(copy));
            if (!FastDelete)
                ReplaceInLists(child, copy->CzId);
            if (ItemHasChildren(child))
                pending.emplace_back(child, copy->CzId);
        }
    }
}
