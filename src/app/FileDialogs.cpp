#include "app/FileDialogs.h"

#include <wx/filedlg.h>

namespace
{
FileDialogAnswer& Answer()
{
    static FileDialogAnswer answer;
    return answer;
}
} // namespace

void SetFileDialogAnswer(FileDialogAnswer answer)
{
    Answer() = std::move(answer);
}

wxString ChooseFile(wxWindow* parent, const wxString& message, long style)
{
    if (Answer())
        return Answer()(message, style);
    // Every file: under GTK "*.*" would hide the names without a dot.
    wxFileDialog dialog(parent, message, "", "", "*", style);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}
