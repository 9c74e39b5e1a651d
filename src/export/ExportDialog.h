#pragma once

#include <wx/dialog.h>

struct FieldSelection;

// Which texts of a heading go into an export line, for each language, and
// for the subtree export how many levels are written. The validators carry
// the values between the controls and the caller's selection and depth text;
// Cancel leaves both as they were.
class ExportDialog : public wxDialog
{
public:
    ExportDialog(FieldSelection& selection, bool depthEnabled, wxString& depthText, wxWindow* parent,
                 const wxString& title);
};

// Asks for the parameters of an export, starting from its defaults: the
// Czech name only, and depth "0" when the depth is asked, else nothing.
// False when the user cancels or ticks no field: then nothing is exported.
bool AskExportParameters(wxWindow* parent, bool depthEnabled, FieldSelection& selection);
