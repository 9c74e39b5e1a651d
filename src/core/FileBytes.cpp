#include "core/FileBytes.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

bool ReadFileBytes(const wxString& fileName, std::string& bytes)
{
    if (fileName.empty() || wxDirExists(fileName))
        return false;
    wxLogNull quiet; // the caller says what went wrong
    wxFFile file(fileName, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && file.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return !file.Error();
}
