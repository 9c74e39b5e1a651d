#include "model/FileDialogs.h"

#include "core/FileNames.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <dlfcn.h>

namespace
{
FileDialogAnswer& Answer()
{
    static FileDialogAnswer answer;
    return answer;
}

// wx gives an empty path for a chosen name that is no UTF-8; the GTK chooser
// gives its bytes. Its functions are looked up in the running process: wx has
// loaded the library, and two calls need no headers.
wxString ChosenPath(const wxFileDialog& dialog)
{
    using GetFileName = char* (*)(void*);
    using Free = void (*)(void*);
    static const auto getFileName = reinterpret_cast<GetFileName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    if (getFileName && release)
        if (char* bytes = getFileName(dialog.GetHandle()))
        {
            const wxString path = FileNameFromBytes(bytes);
            release(bytes);
            return path;
        }
    return dialog.GetPath();
}
} // namespace

void SetFileDialogAnswer(FileDialogAnswer answer)
{
    Answer() = std::move(answer);
}

wxString ChooseFile(wxWindow* parent, const wxString& message, long style, const wxString& proposed)
{
    if (Answer())
        return Answer()(message, style, proposed);
    const wxFileName start(proposed);
    // Every file: under GTK "*.*" would hide the names without a dot.
    wxFileDialog dialog(parent, message, start.GetPath(), start.GetFullName(), "*", style);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return ChosenPath(dialog);
}
