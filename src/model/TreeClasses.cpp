#include "model/TreeClasses.h"

#include "app/Globals.h"
#include "app/Ids.h"
#include "app/MainFrame.h"
#include "core/ShortenedText.h"
#include "model/TreeSync.h"
#include "model/TypedLists.h"

#include <wx/listbox.h>

wxIMPLEMENT_DYNAMIC_CLASS(CzTreeClass, wxTreeCtrl);
wxIMPLEMENT_DYNAMIC_CLASS(EnTreeClass, wxTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(CzTreeClass, wxTreeCtrl)
    EVT_RIGHT_DOWN(CzTreeClass::OnRightDown)
    EVT_TREE_KEY_DOWN(ID_CzTree, CzTreeClass::OnTreeKeyDown)
    EVT_MENU_RANGE(ID_NewChild, ID_NewSibling, CzTreeClass::OnNewItem)
    EVT_MENU(ID_DeleteItem, CzTreeClass::OnDeleteThisItem)
    EVT_MENU(ID_Sort, CzTreeClass::OnSort)
    EVT_MENU(ID_ExpandAll, CzTreeClass::OnExpandAll)
    EVT_MENU(ID_CompleteAlso, CzTreeClass::OnCompleteAlso)
    EVT_MENU(ID_DeleteAlsoAll, CzTreeClass::OnDeleteAlsoAll)
    EVT_MENU_RANGE(ID_DeleteAlsoLinkFirst, ID_DeleteAlsoLinkLast, CzTreeClass::OnDeleteAlsoLink)
    EVT_MENU(ID_TextExport, CzTreeClass::OnTextExport)
    EVT_TREE_END_LABEL_EDIT(ID_CzTree, CzTreeClass::OnEndLabelEdit)
    EVT_TREE_BEGIN_LABEL_EDIT(ID_CzTree, CzTreeClass::OnBeginLabelEdit)
    EVT_TREE_DELETE_ITEM(ID_CzTree, CzTreeClass::OnItemDeleted)
    EVT_LEFT_DOWN(CzTreeClass::OnLeftDown)
    EVT_TREE_BEGIN_DRAG(ID_CzTree, CzTreeClass::OnBeginDrag)
    EVT_TREE_END_DRAG(ID_CzTree, CzTreeClass::OnEndDrag)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(EnTreeClass, wxTreeCtrl)
    EVT_TREE_END_LABEL_EDIT(ID_EnTree, EnTreeClass::OnEndLabelEdit)
    EVT_TREE_BEGIN_LABEL_EDIT(ID_EnTree, EnTreeClass::OnBeginLabelEdit)
    EVT_TREE_KEY_DOWN(ID_EnTree, EnTreeClass::OnTreeKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

CzTreeClass::CzTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl")
{
}

ItemData* CzTreeClass::Record(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<ItemData*>(GetItemData(item)) : nullptr;
}

// By the records' labels: a tree shows a very long label shortened.
int CzTreeClass::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    return CompareInFileOrder(Record(a)->CzLabel.View(), Record(b)->CzLabel.View(), MainFrame->FileFormat.Encoding);
}

int EnTreeClass::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    return CompareInFileOrder(Record(a)->EnLabel.View(), Record(b)->EnLabel.View(), MainFrame->FileFormat.Encoding);
}

namespace
{

wxString ShownLabel(const wxString& text)
{
    return text.length() > MaxShownCharacters ? ShortenedText(text.utf8_string()) : text;
}

} // namespace

void CzTreeClass::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    wxTreeCtrl::SetItemText(item, ShownLabel(text));
}

void EnTreeClass::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    wxTreeCtrl::SetItemText(item, ShownLabel(text));
}

EnTreeClass::EnTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl")
{
}

ItemData* EnTreeClass::Record(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    auto* link = static_cast<PItemData*>(GetItemData(item));
    return link ? link->Data : nullptr;
}

void ClearTrees()
{
    wxBusyCursor busy;
    wxLogStatus(MainFrame, _("Deleting trees"));

    if (CzTree->GetRootItem().IsOk())
    {
        const TreeEventsOff eventsOff;
        CzTree->CollapseAndReset(CzTree->GetRootItem());
        EnTree->CollapseAndReset(EnTree->GetRootItem());
        EnTree->DeleteAllItems();
        CzTree->DeleteAllItems();
    }

    // Item ids are addresses: a new item may reuse a deleted one's.
    CzTree->UndoData = ItemData();
    if (FoundListBox)
        FoundListBox->Clear();
    if (HistoryListBox)
        HistoryListBox->Clear();

    auto* root = new ItemData;
    root->CzLabel = "/";
    root->EnLabel = "/";
    auto* link = new PItemData(root);
    root->CzId = CzTree->AddRoot("/", -1, -1, root);
    root->EnId = EnTree->AddRoot("/", -1, -1, link);
    CzTree->SetItemBold(root->CzId);
    EnTree->SetItemBold(root->EnId);
    // The GTK tree selects a new root without a selection event. The root is
    // then what the panels stand for: its lists, read-only, so that no edit
    // can go into a record until a heading becomes current.
    ShowReferences(*root, false);

    MainFrame->SetModified(false);
    wxLogStatus(MainFrame, " ");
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

std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    std::vector<wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        children.push_back(child);
    return children;
}
