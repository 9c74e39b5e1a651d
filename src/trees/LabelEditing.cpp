#include "app/Globals.h"
#include "app/MainFrame.h"
#include "model/HeadingMatching.h"
#include "model/ReferenceList.h"
#include "model/TreeClasses.h"
#include "trees/LabelLookup.h"

wxTreeItemId LinkToCzId(CzTreeClass* tree, const wxString& text, bool czech)
{
    if (text.empty())
        return wxTreeItemId();
    wxTreeItemId found;
    int matches = 0;
    WalkBelow(*tree, tree->GetRootItem(), 0, 0, [&](const wxTreeItemId& item) {
        const ItemData* record = tree->Record(item);
        if (record && MatchesPattern(czech ? record->CzLabel : record->EnLabel, text))
        {
            found = item;
            ++matches;
        }
        return matches < 2; // a second match already makes the label ambiguous
    });
    return matches == 1 ? found : wxTreeItemId();
}

wxTreeItemId LabelIndex::Find(const wxString& text)
{
    // Only a text without wildcards matches exactly the labels equal to it.
    if (text.empty() || text.find_first_of("*?") != wxString::npos)
        return LinkToCzId(tree, text, czech);
    if (!built)
    {
        labels.reserve(tree->GetCount());
        WalkBelow(*tree, tree->GetRootItem(), 0, 0, [&](const wxTreeItemId& item) {
            if (const ItemData* record = tree->Record(item))
            {
                const wxString& label = czech ? record->CzLabel : record->EnLabel;
                Carriers& carriers = labels[std::wstring_view(label.wc_str(), label.length())];
                if (carriers.Count++ == 0)
                    carriers.First = item;
            }
            return true;
        });
        built = true;
    }
    const auto found = labels.find(std::wstring_view(text.wc_str(), text.length()));
    return found != labels.end() && found->second.Count == 1 ? found->second.First : wxTreeItemId();
}

wxString LabelProblem(const wxString& label)
{
    if (label.find_first_of("^\r\n") != wxString::npos)
        return wxString::Format(_("A label cannot hold \"^\" or a line break: %s"), label);
    return wxString();
}

namespace
{

// The shared rule of both trees: gives true when the label may be stored.
bool AcceptLabel(wxTreeEvent& event, bool czech)
{
    if (event.IsEditCancelled())
        return false;
    const wxString label = event.GetLabel();
    if (label.empty())
    {
        event.Veto();
        return false;
    }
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

void CzTreeClass::OnBeginLabelEdit(wxTreeEvent& event)
{
    if (event.GetItem() == GetRootItem())
        event.Veto();
}

void CzTreeClass::OnEndLabelEdit(wxTreeEvent& event)
{
    if (!AcceptLabel(event, true))
        return;
    if (ItemData* record = Record(event.GetItem()))
        record->CzLabel = event.GetLabel();
    MainFrame->SetModified(true);
}

void EnTreeClass::OnBeginLabelEdit(wxTreeEvent& event)
{
    if (event.GetItem() == GetRootItem())
        event.Veto();
}

void EnTreeClass::OnEndLabelEdit(wxTreeEvent& event)
{
    if (!AcceptLabel(event, false))
        return;
    if (ItemData* record = Record(event.GetItem()))
        record->EnLabel = event.GetLabel();
    MainFrame->SetModified(true);
}
