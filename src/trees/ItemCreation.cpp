#include "trees/CzTreeClass.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/ResultLists.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"

#include <wx/msgdlg.h>

void CzTreeClass::OnNewItem(wxCommandEvent& event)
{
    ItemData* context = Record(ContextItem);
    if (!context)
        return;
    // A child goes first under the heading, a sibling right after it.
    const bool child = event.GetId() == ID_NewChild;
    const wxTreeItemId parent = child ? ContextItem : GetItemParent(ContextItem);
    const wxTreeItemId previous = child ? wxTreeItemId() : ContextItem;
    auto* record = new ItemData;
    PlaceHeading(parent, previous, record);
    record->Handle = Handles.Add(record->CzId());
    EnsureVisible(record->CzId());
    EnTree->EnsureVisible(record->EnId);
    CurrentDocument->SetModified(true);

    UndoStep step;
    step.Name = _("new heading");
    step.Kind = StepKind::NewHeading;
    step.UndoFocus = context->Handle;
    step.RedoFocus = record->Handle;
    step.Changes.push_back(PlaceChange{HandleOf(parent), HandleOf(previous), {{record->Handle, 0, *record}}, true});
    RecordStep(std::move(step));

    // Only once the menu that asked for it has closed: closing a popup menu
    // gives the focus back to where it was, which would end an edit started
    // from inside the menu's command at once.
    PendingLabelEdit = record->CzId();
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
    if (ItemHasChildren(item))
    {
        const int answer = wxMessageBox(_("Item Has children.\n Delete them recursively?"), _("Attention"),
                                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr);
        // Escape or the close box give Cancel: only a plain Yes deletes.
        if (answer != wxYES)
            return;
    }
    wxBusyCursor busy;
    const wxTreeItemId parent = GetItemParent(item);
    UndoStep step;
    step.Name = StepName(_("delete of '%s'"), *Record(item));
    step.UndoFocus = HandleOf(item);
    step.RedoFocus = HandleOf(parent);
    step.Changes.push_back(PlaceChange{HandleOf(parent), HandleOf(GetPrevSibling(item)), KeepSubtree(item), false});
    RemoveSubtree(item);
    // Only a heading wholly gone can come back as it was.
    if (!Handles.Item(step.UndoFocus).IsOk())
        RecordStep(std::move(step));
    SynchronizeTrees(parent);
}
