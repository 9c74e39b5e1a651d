#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// Shows the toolkit's file dialog and gives the chosen path, or an empty text
// when the dialog is not confirmed. style is wxFD_OPEN or wxFD_SAVE with flags;
// the dialog starts at proposed (a path) when one is given.
wxString ChooseFile(wxWindow* parent, const wxString& message, long style, const wxString& proposed = wxString());

// Lets tests answer the file dialogs: while set, ChooseFile asks it instead
// of showing a dialog.
using FileDialogAnswer = std::function<wxString(const wxString& message, long style, const wxString& proposed)>;
void SetFileDialogAnswer(FileDialogAnswer answer);
