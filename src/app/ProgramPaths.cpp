/*
 * Anchors relative paths at the executable's folder, whatever the working directory.
 */
#include "app/ProgramPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

wxString BesideProgram(const wxString& relative)
{
    wxFileName path(relative);
    // An already absolute argument ignores this folder.
    path.MakeAbsolute(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    path.Normalize(wxPATH_NORM_DOTS);
    return path.GetFullPath();
}
