#include "panels/SeeAlsoTextCtrl.h"

#include "core/ReferenceList.h"
#include "core/ShortenedText.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/LabelLookup.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"

// clang-format off
wxBEGIN_EVENT_TABLE(SeeAlsoTextCtrlClass, wxTextCtrl)
    EVT_LEFT_DCLICK(SeeAlsoTextCtrlClass::OnMouseEvent)
    EVT_LEFT_UP(SeeAlsoTextCtrlClass::OnLeftUp)
    EVT_TEXT(ID_CzAlsoPanel, SeeAlsoTextCtrlClass::OnText)
    EVT_TEXT(ID_CzSeePanel, SeeAlsoTextCtrlClass::OnText)
    EVT_TEXT(ID_EnSeePanel, SeeAlsoTextCtrlClass::OnText)
    EVT_TEXT(ID_EnAlsoPanel, SeeAlsoTextCtrlClass::OnText)
wxEND_EVENT_TABLE()
// clang-format on

SeeAlsoTextCtrlClass::SeeAlsoTextCtrlClass(wxWindow* parent, wxWindowID id, const wxString& value,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style)
{
    // The panel's sink is tracked: the binding ends with whichever goes first.
    CurrentDocument->Bind(EVT_DOCUMENT_CHANGED, &SeeAlsoTextCtrlClass::OnDocumentChanged, this);
}

void SeeAlsoTextCtrlClass::OnDocumentChanged(DocumentEvent& event)
{
    event.Skip();
    if (event.Change() != DocumentChange::CurrentHeading)
        return;
    const RecordText HeadingRecord::*member = PanelMember(GetId());
    if (!member)
        return;
    const RecordText* text = &(event.Record()->*member);
    // Filling a panel is no edit: no text notification. A shortened line
    // would be stored shortened at the first keystroke.
    bool shortened = false;
    ChangeValue(ShortenedLines(text->View(), shortened));
    SetEditable(event.Editable() && !shortened);
}

RecordText HeadingRecord::*SeeAlsoTextCtrlClass::PanelMember(int panelId)
{
    switch (panelId)
    {
        case ID_CzSeePanel: return &HeadingRecord::CzSee;
        case ID_CzAlsoPanel: return &HeadingRecord::CzAlso;
        case ID_EnSeePanel: return &HeadingRecord::EnSee;
        case ID_EnAlsoPanel: return &HeadingRecord::EnAlso;
        default: return nullptr;
    }
}

void SeeAlsoTextCtrlClass::OnText(wxCommandEvent& event)
{
    event.Skip();
    // Refilling the panels when a heading becomes current is not an edit.
    if (!CurrentDocument || CurrentDocument->Syncing)
        return;
    wxWindow* focus = FindFocus();
    if (!focus || focus->GetId() < ID_CzSeePanel || focus->GetId() > ID_EnAlsoPanel)
        return;

    ItemData* record = CzTree->Record(CzTree->GetSelection());
    if (!record)
        return; // no current heading: the edit has nowhere to go

    const wxString typed = GetValue();
    long caret = GetInsertionPoint();
    bool droppedCarets = false;
    const wxString text = StorableReferenceText(typed, caret, droppedCarets);
    if (text != typed)
    {
        ChangeValue(text);
        SetInsertionPoint(caret);
    }
    if (droppedCarets)
        wxLogStatus(MainWindow, _("The character ^ cannot be stored in a thesaurus and was left out"));

    RecordText HeadingRecord::*member = PanelMember(GetId());
    if (!member || record->*member == text)
        return;
    CurrentDocument->SetModified(true);
    TextEdits edit(StepName(_("typing in '%s'"), *record), record->Handle, StepKind::Typing, GetId());
    edit.Touch(*record);
    record->*member = text;
    edit.Finish();
}

void SeeAlsoTextCtrlClass::SelectCaretLine(bool anchorAtEnd)
{
    long column = 0;
    long line = 0;
    if (!PositionToXY(GetInsertionPoint(), &column, &line))
        return;
    const long start = XYToPosition(0, line);
    const long end = XYToPosition(GetLineLength(line), line);
    if (start < 0 || end < 0)
        return;
    // wx leaves the caret at the first position given and the anchor at the
    // other one.
    if (anchorAtEnd)
        SetSelection(start, end);
    else
        SetSelection(end, start);
}

void SeeAlsoTextCtrlClass::OnLeftUp(wxMouseEvent& event)
{
    SelectCaretLine(true);
    event.Skip();
}

void SeeAlsoTextCtrlClass::OnMouseEvent(wxMouseEvent& /*event*/)
{
    // Not skipped: the control's own word selection never runs.
    const int id = GetId();
    if (id != ID_CzAlsoPanel && id != ID_EnAlsoPanel)
        return;
    SelectCaretLine(false);
    long column = 0;
    long line = 0;
    if (!PositionToXY(GetInsertionPoint(), &column, &line))
        return;
    const wxString text = GetLineText(line);
    SynchronizeTrees(LinkToCzId(CzTree, text, id == ID_CzAlsoPanel));
}
