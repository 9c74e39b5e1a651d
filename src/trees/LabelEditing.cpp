#include "app/Globals.h"
#include "app/MainFrame.h"
#include "model/HeadingMatching.h"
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
        if (record && (czech ? record->CzLabel : record->EnLabel).Matches(text))
        {
            found = item;
            ++matches;
        }
        return matches < 2; // a second match already makes the label ambiguous
    });
    return matches == 1 ? found : wxTreeItemId();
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
