/*
 * Keeps the document's name, modified flag, undo history and recovery data in step, and announces
 * changes to the windows. ProcessEvent runs the handlers before it returns, so they see the state
 * already updated.
 */
#include "model/Document.h"

#include "core/FileNames.h"

wxDEFINE_EVENT(EVT_DOCUMENT_CHANGED, DocumentEvent);

DocumentEvent::DocumentEvent(DocumentChange change, const ItemData* record, bool editable, bool toHistory)
    : wxEvent(wxID_ANY, EVT_DOCUMENT_CHANGED), change(change), record(record), editable(editable),
      toHistory(toHistory)
{
}

void Document::SetFileName(const wxString& name)
{
    fileName = name;
    Notify(DocumentChange::Title);
}

void Document::SetModified(bool flag)
{
    // Setting the same value again sends no event.
    if (modified == flag)
        return;
    modified = flag;
    Notify(DocumentChange::Title);
}

void Document::Saved(std::vector<uint32_t> handleOrder)
{
    History.MarkSaved();
    Recovery.Drop();
    // Path and stamp come from fileName, so a new name must be set before Saved is called.
    const std::string path = FileNameBytes(fileName);
    Recovery.SetBase(path, StampOf(path), std::move(handleOrder));
    SetModified(false);
}

void Document::HeadingsCleared()
{
    History.Clear();
    Concepts.Clear();
    Recovery.Drop();
    Recovery.SetBase({}, {});
    HistoryChanged();
}

void Document::ShowHeading(const ItemData& record, bool editable, bool toHistory)
{
    DocumentEvent event(DocumentChange::CurrentHeading, &record, editable, toHistory);
    ProcessEvent(event);
}

void Document::Notify(DocumentChange change)
{
    DocumentEvent event(change);
    ProcessEvent(event);
}
