#include "model/TreeSync.h"

#include "core/ShortenedText.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"

namespace
{

class SyncingGuard
{
public:
    SyncingGuard() { CurrentDocument->Syncing = true; }
    ~SyncingGuard() { CurrentDocument->Syncing = false; }
};

} // namespace

void SynchronizeTrees(const wxTreeItemId& czItem)
{
    if (!czItem.IsOk())
    {
        wxLogStatus(MainWindow, _("Duplicate or no such item"));
        return;
    }
    SyncingGuard syncing;
    // Typing in a panel of another heading is a step of its own.
    CurrentDocument->History.Close();

    // The noun follows the second number, all descendants, and agrees with it.
    const int descendants = static_cast<int>(CzTree->GetChildrenCount(czItem, true));
    wxLogStatus(MainWindow, wxPLURAL("%d/%d childs", "%d/%d childs", descendants),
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
        wxLogStatus(MainWindow, _("No such item"));
    }

    // Going back through the history list does not add to it.
    const bool toHistory = CzTree->RecordHistory;
    CzTree->RecordHistory = true;
    ShowReferences(*record, czItem != CzTree->GetRootItem(), toHistory);
}

void ShowReferences(const ItemData& record, bool editable, bool toHistory)
{
    CurrentDocument->ShowHeading(record, editable, toHistory);
}
