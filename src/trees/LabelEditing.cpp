#include "trees/CzTreeClass.h"
#include "trees/EnTreeClass.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/LabelLookup.h"
#include "model/UndoRedo.h"

#include <wx/log.h>
#include <wx/textctrl.h>

#include <string_view>

namespace
{

// GTK's one-line edit box holds at most this many bytes of UTF-8 and
// silently drops the rest, which an accepted edit would then store.
constexpr size_t MaxEditableLabelBytes = 65534;

std::string_view LabelOf(const ItemData& record, bool czech)
{
    return (czech ? record.CzLabel : record.EnLabel).View();
}

// Refuses the edit of the root, and of a label the edit box cannot hold.
void CheckEditable(wxTreeCtrl& tree, wxTreeEvent& event, const ItemData* record, bool czech)
{
    if (event.GetItem() == tree.GetRootItem())
    {
        event.Veto();
        return;
    }
    if (!record)
        return;
    if (LabelOf(*record, czech).size() > MaxEditableLabelBytes)
    {
        wxLogStatus(MainWindow, _("The label is too long to be edited in the tree"));
        event.Veto();
    }
}

// The tree shows a long label shortened; the edit box gets it whole, so that
// the shortened text never becomes the label.
wxTextCtrl* WithWholeLabel(wxTreeCtrl& tree, const wxTreeItemId& item, wxTextCtrl* edit, const ItemData* record,
                           bool czech)
{
    if (!edit || !record)
        return edit;
    const std::string_view label = LabelOf(*record, czech);
    const wxString whole = wxString::FromUTF8(label.data(), label.size());
    if (tree.GetItemText(item) != whole)
    {
        edit->ChangeValue(whole);
        edit->SelectAll();
    }
    return edit;
}

// The shared rule of both trees: gives true when the label is to be stored.
bool AcceptLabel(const wxTreeCtrl& tree, wxTreeEvent& event, const ItemData* record, bool czech)
{
    if (event.IsEditCancelled())
        return false;
    const wxString label = event.GetLabel();
    if (label.empty())
    {
        event.Veto();
        return false;
    }
    // The tree ends an edit left as it was without asking, but it compares
    // with the text it shows: a shortened label, edited whole and left as it
    // was, gets here and is no change either.
    if (record && tree.GetItemText(event.GetItem()) != label && label.utf8_string() == LabelOf(*record, czech))
        return false;
    const wxString problem = LabelProblem(label);
    if (!problem.empty())
    {
        wxLogStatus(MainWindow, "%s", problem);
        event.Veto();
        return false;
    }
    if (LinkToCzId(CzTree, label, czech).IsOk())
    {
        wxLogStatus(MainWindow, _("Item %s exists"), label);
        event.Veto();
        return false;
    }
    return true;
}

} // namespace

wxTextCtrl* CzTreeClass::EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass)
{
    return WithWholeLabel(*this, item, wxTreeCtrl::EditLabel(item, textCtrlClass), Record(item), true);
}

void CzTreeClass::OnBeginLabelEdit(wxTreeEvent& event)
{
    CheckEditable(*this, event, Record(event.GetItem()), true);
}

void CzTreeClass::OnEndLabelEdit(wxTreeEvent& event)
{
    ItemData* record = Record(event.GetItem());
    if (!AcceptLabel(*this, event, record, true))
        return;
    if (record)
    {
        TextEdits edit(StepName(_("rename of '%s'"), *record), record->Handle);
        edit.Touch(*record);
        CzTree->SetLabel(*record, true, event.GetLabel());
        edit.Finish();
    }
    CurrentDocument->SetModified(true);
}

wxTextCtrl* EnTreeClass::EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass)
{
    return WithWholeLabel(*this, item, wxTreeCtrl::EditLabel(item, textCtrlClass), Record(item), false);
}

void EnTreeClass::OnBeginLabelEdit(wxTreeEvent& event)
{
    CheckEditable(*this, event, Record(event.GetItem()), false);
}

void EnTreeClass::OnEndLabelEdit(wxTreeEvent& event)
{
    ItemData* record = Record(event.GetItem());
    if (!AcceptLabel(*this, event, record, false))
        return;
    if (record)
    {
        TextEdits edit(StepName(_("rename of '%s'"), *record), record->Handle);
        edit.Touch(*record);
        CzTree->SetLabel(*record, false, event.GetLabel());
        edit.Finish();
    }
    CurrentDocument->SetModified(true);
}
