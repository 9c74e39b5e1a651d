#pragma once

#include "core/HeadingRecord.h"

#include <wx/textctrl.h>

class DocumentEvent;

// One of the four reference panels under the trees. Every change is stored
// at once in the current heading's record.
class SeeAlsoTextCtrlClass : public wxTextCtrl
{
public:
    SeeAlsoTextCtrlClass(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style);

    void OnMouseEvent(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnText(wxCommandEvent& event);

    // The record member that the panel with this id shows.
    static RecordText HeadingRecord::*PanelMember(int panelId);

private:
    // Shows the lists of the heading that became current.
    void OnDocumentChanged(DocumentEvent& event);
    void SelectCaretLine(bool anchorAtEnd);

    wxDECLARE_EVENT_TABLE();
};
