#include "model/TreeClasses.h"

#include "core/ShortenedText.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeWalk.h"
#include "model/TypedLists.h"

wxIMPLEMENT_ABSTRACT_CLASS(CzTreeBase, wxTreeCtrl);
wxIMPLEMENT_ABSTRACT_CLASS(EnTreeBase, wxTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(CzTreeBase, wxTreeCtrl)
    EVT_TREE_DELETE_ITEM(wxID_ANY, CzTreeBase::OnItemDeleted)
wxEND_EVENT_TABLE()
// clang-format on

CzTreeBase::CzTreeBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl")
{
}

ItemData* CzTreeBase::Record(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<ItemData*>(GetItemData(item)) : nullptr;
}

uint32_t CzTreeBase::HandleOf(const wxTreeItemId& item) const
{
    const ItemData* record = Record(item);
    return record ? record->Handle : 0;
}

int CzTreeBase::CompareRanks(const ItemData& a, const ItemData& b) const
{
    auto rank = [this](const ItemData& record) {
        const auto found = childRanks.find(record.Handle);
        return found == childRanks.end() ? childRanks.size() : found->second;
    };
    const size_t rankA = rank(a);
    const size_t rankB = rank(b);
    return rankA < rankB ? -1 : rankA > rankB ? 1 : 0;
}

// By the records' labels: a tree shows a very long label shortened.
int CzTreeBase::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    if (Reordering())
        return CompareRanks(*Record(a), *Record(b));
    return CompareInFileOrder(Record(a)->CzLabel.View(), Record(b)->CzLabel.View(),
                              CurrentDocument->FileFormat.Encoding);
}

int EnTreeBase::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    if (CzTree->Reordering())
        return CzTree->CompareRanks(*Record(a), *Record(b));
    return CompareInFileOrder(Record(a)->EnLabel.View(), Record(b)->EnLabel.View(),
                              CurrentDocument->FileFormat.Encoding);
}

namespace
{

wxString ShownLabel(const wxString& text)
{
    return text.length() > MaxShownCharacters ? ShortenedText(text.utf8_string()) : text;
}

} // namespace

void CzTreeBase::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    wxTreeCtrl::SetItemText(item, ShownLabel(text));
}

void EnTreeBase::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    wxTreeCtrl::SetItemText(item, ShownLabel(text));
}

EnTreeBase::EnTreeBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl")
{
}

EnTreeBase::~EnTreeBase()
{
    // The toolkit's own destructor would delete the items with their data.
    DeleteAllItems();
}

ItemData* EnTreeBase::Record(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<ItemData*>(GetItemData(item)) : nullptr;
}

void EnTreeBase::AttachRecord(const wxTreeItemId& item, ItemData* record)
{
    // Setting the data names the item in it: the Czech item is named again.
    const wxTreeItemId czItem = record->GetId();
    SetItemData(item, record);
    record->SetId(czItem);
    record->EnId = item;
}

void EnTreeBase::LetGoOfRecords(const wxTreeItemId& item, bool itself)
{
    if (!item.IsOk())
        return;
    if (itself)
        SetItemData(item, nullptr);
    WalkPreOrder(*this, item, [this](const wxTreeItemId& below, int) {
        SetItemData(below, nullptr);
        return true;
    });
}

void EnTreeBase::Delete(const wxTreeItemId& item)
{
    LetGoOfRecords(item, true);
    wxTreeCtrl::Delete(item);
}

void EnTreeBase::DeleteChildren(const wxTreeItemId& item)
{
    LetGoOfRecords(item, false);
    wxTreeCtrl::DeleteChildren(item);
}

void EnTreeBase::DeleteAllItems()
{
    LetGoOfRecords(GetRootItem(), true);
    wxTreeCtrl::DeleteAllItems();
}

void CzTreeBase::OnItemDeleted(wxTreeEvent& event)
{
    if (const ItemData* record = Record(event.GetItem()))
    {
        // A moved heading's old item goes after its new one took its handle:
        // only the heading's own item takes its labels out of the index.
        if (Handles.Item(record->Handle) == event.GetItem())
            Labels.Remove(*record);
        Handles.Forget(record->Handle, event.GetItem());
    }
    if (event.GetItem() == PendingLabelEdit)
        PendingLabelEdit.Unset();
    if (!FastDelete)
        RemoveFromLists(event.GetItem());
}

void ClearTrees()
{
    wxBusyCursor busy;
    wxLogStatus(MainWindow, _("Deleting trees"));

    if (CzTree->GetRootItem().IsOk())
    {
        const TreeEventsOff eventsOff;
        CzTree->CollapseAndReset(CzTree->GetRootItem());
        EnTree->CollapseAndReset(EnTree->GetRootItem());
        EnTree->DeleteAllItems();
        CzTree->DeleteAllItems();
    }

    // Item ids are addresses: a new item may reuse a deleted one's.
    CzTree->Handles.Clear();
    CzTree->Labels.Clear(); // its memory goes with the document's
    CurrentDocument->HeadingsCleared();
    ClearResultLists();

    auto* root = new ItemData;
    root->CzLabel = "/";
    root->EnLabel = "/";
    CzTree->AddRoot("/", -1, -1, root);
    EnTree->AttachRecord(EnTree->AddRoot("/"), root);
    root->Handle = CzTree->Handles.Add(root->CzId());
    CzTree->SetItemBold(root->CzId());
    EnTree->SetItemBold(root->EnId);
    // The GTK tree selects a new root without a selection event. The root is
    // then what the panels stand for: its lists, read-only, so that no edit
    // can go into a record until a heading becomes current.
    CurrentDocument->ShowHeading(*root, false, false);

    CurrentDocument->SetModified(false);
    wxLogStatus(MainWindow, " ");
}

namespace
{
// Takes every event it is given as handled.
class EventSink : public wxEvtHandler
{
public:
    bool ProcessEvent(wxEvent&) override { return true; }
};
} // namespace

TreeEventsOff::TreeEventsOff()
{
    // Items deleted meanwhile go unnoticed: a label edit waiting to start
    // must not reach one of them.
    CzTree->PendingLabelEdit.Unset();
    for (wxTreeCtrl* tree : {static_cast<wxTreeCtrl*>(CzTree), static_cast<wxTreeCtrl*>(EnTree)})
    {
        tree->SetEvtHandlerEnabled(false);
        tree->PushEventHandler(new EventSink);
    }
}

TreeEventsOff::~TreeEventsOff()
{
    for (wxTreeCtrl* tree : {static_cast<wxTreeCtrl*>(CzTree), static_cast<wxTreeCtrl*>(EnTree)})
    {
        tree->PopEventHandler(true);
        tree->SetEvtHandlerEnabled(true);
    }
}

FrozenTrees::FrozenTrees()
{
    CzTree->Freeze();
    EnTree->Freeze();
}

FrozenTrees::~FrozenTrees()
{
    CzTree->Thaw();
    EnTree->Thaw();
}

std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    std::vector<wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        children.push_back(child);
    return children;
}
