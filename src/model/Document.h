#pragma once

#include "core/TextEncoding.h"
#include "core/UndoHistory.h"
#include "model/ConceptIds.h"
#include "model/RecoveryKeeper.h"

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class ItemData;

// What a document notification is about.
enum class DocumentChange
{
    Title,          // the file name or the modified state
    CurrentHeading, // a heading became current: its lists are to be shown
    History,        // what can be undone or redone
};

// The one notification of the document to the windows that show it.
class DocumentEvent : public wxEvent
{
public:
    DocumentEvent(DocumentChange change, const ItemData* record = nullptr, bool editable = false,
                  bool toHistory = false);
    wxEvent* Clone() const override { return new DocumentEvent(*this); }

    DocumentChange Change() const { return change; }
    // For CurrentHeading: the heading's record, whether its lists may be
    // edited (the root's may not), and whether the history list gets it.
    const ItemData* Record() const { return record; }
    bool Editable() const { return editable; }
    bool ToHistory() const { return toHistory; }

private:
    DocumentChange change;
    const ItemData* record;
    bool editable;
    bool toHistory;
};

wxDECLARE_EVENT(EVT_DOCUMENT_CHANGED, DocumentEvent);

// The state of the thesaurus being edited besides its headings, which the
// trees hold: where it came from, how its file is written, whether it has
// unsaved changes. Windows follow it by binding EVT_DOCUMENT_CHANGED; each
// handler skips the event, so that every window bound gets it.
class Document : public wxEvtHandler
{
public:
    const wxString& FileName() const { return fileName; }
    // An empty name: a document never saved.
    void SetFileName(const wxString& name);

    bool IsModified() const { return modified; }
    void SetModified(bool flag);
    // The file now holds the document as it is. handleOrder: its headings'
    // handles in the order the file lists them, when a load of it numbers
    // them otherwise (see HandleOrderOfSave).
    void Saved(std::vector<uint32_t> handleOrder);

    // The trees were emptied: the edits that can be undone, the headings'
    // identifiers and the journal of the unsaved edits go with the headings.
    void HeadingsCleared();

    // Tells the windows which heading is current now.
    void ShowHeading(const ItemData& record, bool editable, bool toHistory);
    // Tells the windows that what can be undone or redone changed.
    void HistoryChanged() { Notify(DocumentChange::History); }

    // The edits that can be undone and redone.
    UndoHistory History;
    // The unsaved edits, kept on disk for after a crash.
    RecoveryKeeper Recovery{History};
    // The identifiers under which the headings are published.
    ConceptIds Concepts;

    // How the document's file was encoded; saving writes it the same way.
    FileTextFormat FileFormat;
    // The reader's line cursor: lines of the file taken so far.
    uint32_t LinesRead = 0;
    // True while a heading is being made current: what the windows do to
    // show it is no edit.
    bool Syncing = false;

private:
    void Notify(DocumentChange change);

    wxString fileName;
    bool modified = false;
};
