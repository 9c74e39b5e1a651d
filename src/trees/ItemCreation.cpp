#include "app/Globals.h"
#include "app/Ids.h"
#include "app/MainFrame.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"
#include "search/ResultsFrame.h"

#include <wx/listbox.h>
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
    MainFrame->SetModified(true);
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
    {
        FoundListBox->Clear();
        HistoryListBox->Clear();
    }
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

void CzTreeClass::DeleteHeading(const wxTreeItemId& item)
{
    EnTree->Delete(Record(item)->EnId);
    Delete(item);
    MainFrame->SetModified(true);
}

void CzTreeClass::DeleteChildsRecursive(const wxTreeItemId& item)
{
    // Children before their parent, and the English item before the Czech
    // one, whose record it points at. An explicit stack keeps deep subtrees
    // from exhausting the call stack.
    struct Frame
    {
        wxTreeItemId Item;
        std::vector<wxTreeItemId> Children;
        size_t Next = 0;
    };
    std::vector<Frame> frames;
    frames.push_back({item, ChildrenOf(*this, item)});
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (top.Next == top.Children.size())
        {
            frames.pop_back();
            if (frames.empty())
                break;
            // Back in the parent's frame: the child just emptied goes now.
            Frame& parent = frames.back();
            const wxTreeItemId child = parent.Children[parent.Next++];
            if (ItemHasChildren(child))
                wxLogWarning(_("Cannot delete %s"), GetItemText(child));
            else
                DeleteHeading(child);
            continue;
        }
        const wxTreeItemId child = top.Children[top.Next];
        if (ItemHasChildren(child))
        {
            frames.push_back({child, ChildrenOf(*this, child)});
            continue;
        }
        ++top.Next;
        DeleteHeading(child);
    }
}

void CzTreeClass::OnItemDeleted(wxTreeEvent& event)
{
    // Item ids are addresses: a new item may reuse a deleted one's, and Undo
    // must not take it for the heading its copy came from.
    if (event.GetItem() == UndoData.CzId)
        UndoData = ItemData();
    if (event.GetItem() == PendingLabelEdit)
        PendingLabelEdit.Unset();
    if (!FastDelete)
        ReplaceInLists(event.GetItem(), wxTreeItemId());
}
