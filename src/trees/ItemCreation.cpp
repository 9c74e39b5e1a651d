#include "trees/CzTreeClass.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/ResultLists.h"
#include "model/TreeSync.h"

#include <wx/msgdlg.h>

void CzTreeClass::OnNewItem(wxCommandEvent& event)
{
    ItemData* context = Record(ContextItem);
    if (!context)
        return;
    auto* record = new ItemData;
    auto* link = new PItemData(record);
    if (event.GetId() == ID_NewChild)
    {
        record->CzId = PrependItem(ContextItem, "", -1, -1, record);
        record->EnId = EnTree->PrependItem(context->EnId, "", -1, -1, link);
    }
    else
    {
        record->CzId = InsertItem(GetItemParent(ContextItem), ContextItem, "", -1, -1, record);
        record->EnId = EnTree->InsertItem(EnTree->GetItemParent(context->EnId), context->EnId, "", -1, -1, link);
    }
    EnsureVisible(record->CzId);
    EnTree->EnsureVisible(record->EnId);
    CurrentDocument->SetModified(true);
    // Only once the menu that asked for it has closed: closing a popup menu
    // gives the focus back to where it was, which would end an edit started
    // from inside the menu's command at once.
    PendingLabelEdit = record->CzId;
    CallAfter([this] {
        if (PendingLabelEdit.IsOk())
            EditLabel(PendingLabelEdit);
        PendingLabelEdit.Unset();
    });
}

void CzTreeClass::OnDeleteThisItem(wxCommandEvent& /*event*/)
{
    const wxTreeItemId item = ContextItem;
    if (!item.IsOk())
        return;
    if (FastDelete)
        ClearResultLists();
    const ListRemovalBatch listUpkeep;
    if (ItemHasChildren(item))
    {
        const int answer = wxMessageBox(_("Item Has children.\n Delete them recursively?"), _("Attention"),
                                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr);
        // Escape or the close box give Cancel: only a plain Yes deletes.
        if (answer != wxYES)
            return;
        wxBusyCursor busy;
        DeleteChildsRecursive(item);
    }
    const wxTreeItemId parent = GetItemParent(item);
    if (ItemHasChildren(item))
        wxLogWarning(_("Cannot delete %s: has children"), GetItemText(item));
    else
        DeleteHeading(item);
    SynchronizeTrees(parent);
}
