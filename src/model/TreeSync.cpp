#include "model/TreeSync.h"

#include "app/Globals.h"
#include "app/MainFrame.h"
#include "core/ShortenedText.h"
#include "model/TreeClasses.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"

#include <wx/listbox.h>

namespace
{

// The Czech item the history entry is appended for.
void AppendHistoryEntry(const ItemData& record, const wxTreeItemId& czItem)
{
    if (HistoryListBox)
        HistoryListBox->Append(ShortenedText(record.CzLabel.View()), new TreeItemClientData(czItem));
}

class SyncingGuard
{
public:
    SyncingGuard() { MainFrame->Syncing = true; }
    ~SyncingGuard() { MainFrame->Syncing = false; }
};

} // namespace

void SynchronizeTrees(const wxTreeItemId& czItem)
{
    if (!czItem.IsOk())
    {
        wxLogStatus(MainFrame, _("Duplicate or no such item"));
        return;
    }
    SyncingGuard syncing;

    // The noun follows the second number, all descendants, and agrees with it.
    const int descendants = static_cast<int>(CzTree->GetChildrenCount(czItem, true));
    wxLogStatus(MainFrame, wxPLURAL("%d/%d childs", "%d/%d childs", descendants),
                static_cast<int>(CzTree->GetChildrenCount(czItem, false)), descendants);

    ItemData* record = CzTree->Record(czItem);
    if (!record)
        return;
    const wxString czText = ShortenedText(record->CzLabel.View());
    if (czText != CzTree->GetItemText(czItem))
        CzTree->SetItemText(czItem, czText);
    if (record->EnId.IsOk())
    {
        const wxString enText = ShortenedText(record->EnLabel.View());
        if (enText != EnTree->GetItemText(record->EnId))
            EnTree->SetItemText(record->EnId, enText);
    }

    CzTree->SelectItem(czItem);
    CzTree->EnsureVisible(czItem);
    if (record->EnId.IsOk())
    {
        EnTree->SelectItem(record->EnId);
        EnTree->EnsureVisible(record->EnId);
    }
    else
    {
        wxBell();
        wxLogStatus(MainFrame, _("No such item"));
    }

    if (CzTree->RecordHistory)
        AppendHistoryEntry(*record, czItem);
    else
        CzTree->RecordHistory = true;

    ShowReferences(*record, czItem != CzTree->GetRootItem());

    ItemData& undo = CzTree->UndoData;
    undo.CzSee = record->CzSee;
    undo.CzAlso = record->CzAlso;
    undo.EnSee = record->EnSee;
    undo.EnAlso = record->EnAlso;
    undo.CzLabel = record->CzLabel;
    undo.EnLabel = record->EnLabel;
    undo.CzId = record->CzId;
    undo.EnId = record->EnId;
}

void ShowReferences(const ItemData& record, bool editable)
{
    const std::pair<SeeAlsoTextCtrlClass*, const RecordText*> panels[] = {
        {MainFrame->CzSeePanel, &record.CzSee},
        {MainFrame->CzAlsoPanel, &record.CzAlso},
        {MainFrame->EnSeePanel, &record.EnSee},
        {MainFrame->EnAlsoPanel, &record.EnAlso},
    };
    for (const auto& [panel, text] : panels)
    {
        if (!panel)
            continue;
        // Filling a panel is no edit: no text notification. A shortened line
        // would be stored shortened at the first keystroke.
        bool shortened = false;
        panel->ChangeValue(ShortenedLines(text->View(), shortened));
        panel->SetEditable(editable && !shortened);
    }
}

void MainFrameClass::OnCzSelChanged(wxTreeEvent& event)
{
    if (Syncing || !CzTree->GetEvtHandlerEnabled())
        return;
    SynchronizeTrees(event.GetItem());
}

void MainFrameClass::OnEnSelChanged(wxTreeEvent& event)
{
    if (Syncing || !EnTree->GetEvtHandlerEnabled())
        return;
    ItemData* record = EnTree->Record(event.GetItem());
    if (record)
        SynchronizeTrees(record->CzId);
}
