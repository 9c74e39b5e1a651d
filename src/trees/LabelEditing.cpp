#include "app/Globals.h"
#include "app/MainFrame.h"
#include "model/HeadingMatching.h"
#include "model/TreeClasses.h"
#include "trees/LabelLookup.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <bitset>
#include <string_view>

wxTreeItemId LinkToCzId(CzTreeClass* tree, const wxString& text, bool czech)
{
    if (text.empty())
        return wxTreeItemId();
    const std::string pattern = text.utf8_string();
    const bool wildcards = HasWildcards(pattern);
    wxTreeItemId found;
    int matches = 0;
    WalkBelow(*tree, tree->GetRootItem(), 0, 0, [&](const wxTreeItemId& item) {
        const ItemData* record = tree->Record(item);
        if (!record)
            return true;
        const std::string_view label = (czech ? record->CzLabel : record->EnLabel).View();
        if (wildcards ? WildcardMatchUtf8(label, pattern) : label == pattern)
        {
            found = item;
            ++matches;
        }
        return matches < 2; // a second match already makes the label ambiguous
    });
    return matches == 1 ? found : wxTreeItemId();
}

void LabelIndex::Want(const wxString& text)
{
    std::string utf8 = text.utf8_string();
    if (!utf8.empty() && !HasWildcards(utf8) && !resolved.count(utf8))
        pending.push_back(std::move(utf8));
}

void LabelIndex::Resolve()
{
    std::unordered_map<std::string_view, Carriers*> wanted;
    std::bitset<256> lengths; // most labels can be passed over without hashing
    for (const std::string& text : pending)
    {
        wanted[text] = &resolved[text];
        lengths.set(std::min<size_t>(text.size(), 255));
    }
    WalkBelow(*tree, tree->GetRootItem(), 0, 0, [&](const wxTreeItemId& item) {
        const ItemData* record = tree->Record(item);
        if (!record)
            return true;
        const std::string_view label = (czech ? record->CzLabel : record->EnLabel).View();
        if (!lengths.test(std::min<size_t>(label.size(), 255)))
            return true;
        if (const auto found = wanted.find(label); found != wanted.end())
        {
            Carriers& carriers = *found->second;
            if (carriers.Count++ == 0)
                carriers.First = item;
        }
        return true;
    });
    pending.clear();
}

wxTreeItemId LabelIndex::Find(const wxString& text)
{
    const std::string utf8 = text.utf8_string();
    // Only a text without wildcards matches exactly the labels equal to it.
    if (utf8.empty() || HasWildcards(utf8))
        return LinkToCzId(tree, text, czech);
    auto found = resolved.find(utf8);
    if (found == resolved.end())
    {
        pending.push_back(utf8);
        Resolve();
        found = resolved.find(utf8);
    }
    return found->second.Count == 1 ? found->second.First : wxTreeItemId();
}

wxString LabelProblem(const wxString& label)
{
    if (label.find_first_of("^\r\n") != wxString::npos)
        return wxString::Format(_("A label cannot hold \"^\" or a line break: %s"), label);
    return wxString();
}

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
        wxLogStatus(MainFrame, _("The label is too long to be edited in the tree"));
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
        wxLogStatus(MainFrame, "%s", problem);
        event.Veto();
        return false;
    }
    if (LinkToCzId(CzTree, label, czech).IsOk())
    {
        wxLogStatus(MainFrame, _("Item %s exists"), label);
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
        record->CzLabel = event.GetLabel();
    MainFrame->SetModified(true);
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
        record->EnLabel = event.GetLabel();
    MainFrame->SetModified(true);
}
