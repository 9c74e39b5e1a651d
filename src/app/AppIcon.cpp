/*
 * Draws the program's icon in seven sizes from one SVG file. AppIcons lists the places in order of
 * preference, and LoadAppIcons takes the first that yields at least one bitmap; a file that is
 * absent or cannot be drawn passes the turn to the next.
 */
#include "app/AppIcon.h"

#include "app/ProgramPaths.h"

#include "BuildPaths.h"

#include <wx/bmpbndl.h>
#include <wx/filefn.h>
#include <wx/log.h>

wxIconBundle LoadAppIcons(const std::vector<wxString>& candidates)
{
    // An icon is a nicety: a missing or broken file is no reason to complain.
    wxLogNull quiet;
    for (const wxString& path : candidates)
    {
        if (!wxFileExists(path))
            continue;
        // This size is only the default; GetBitmap below renders the drawing for each size asked.
        const wxBitmapBundle drawing = wxBitmapBundle::FromSVGFile(path, wxSize(128, 128));
        if (!drawing.IsOk())
            continue;
        wxIconBundle icons;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
        {
            const wxBitmap bitmap = drawing.GetBitmap(wxSize(size, size));
            if (!bitmap.IsOk())
                continue;
            wxIcon icon;
            icon.CopyFromBitmap(bitmap);
            icons.AddIcon(icon);
        }
        if (!icons.IsEmpty())
            return icons;
    }
    return wxIconBundle();
}

wxIconBundle AppIcons()
{
    return LoadAppIcons({BesideProgram(KZV_RELATIVE_ICON), KZV_INSTALL_ICON, KZV_SOURCE_ICON});
}
