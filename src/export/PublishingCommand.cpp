/*
 * Holds the steps around a publication that do not depend on the output format: finding the saved
 * thesaurus, proposing a name beside it and turning the outcome into a log message. The user is
 * told here of a missing file or a failure, so a caller only has to stop on an empty name or on
 * false.
 */
#include "export/PublishingCommand.h"

#include "core/FileNames.h"
#include "core/ThesaurusPublishing.h"
#include "model/Document.h"
#include "model/Globals.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

wxString SavedThesaurusFile(wxWindow* parent, const wxString& caption)
{
    const wxString thesaurusFile = CurrentDocument->FileName();
    if (thesaurusFile.empty())
        wxMessageBox(_("Save the thesaurus first: the identifiers of its headings are kept in a file next to it."),
                     caption, wxOK | wxICON_INFORMATION, parent);
    return thesaurusFile;
}

wxString OutputNextTo(const wxString& thesaurusFile, const wxString& extension)
{
    wxFileName name(thesaurusFile);
    // Only the extension changes, the directory stays: "/data/names.txt" with "mrc" gives
    // "/data/names.mrc".
    name.SetExt(extension);
    return name.GetFullPath();
}

bool PublishedOrReported(const Published& published)
{
    switch (published.Failure)
    {
    case PublishingFailure::None:
        return true;
    // Reason is a file name in this case, so it is formatted as one; elsewhere it is printed as it
    // stands.
    case PublishingFailure::OutputIsInput:
        wxLogError(_("Cannot save %s: it is %s, which the export must not replace. Nothing was written."),
                   DisplayFileName(published.File), DisplayFileName(published.Reason));
        return false;
    case PublishingFailure::OutputNotWritten:
    case PublishingFailure::RegistryNotWritten:
        // Only a rename refused at the very end leaves the registry written.
        if (published.RegistrySaved)
            wxLogError(_("Cannot save %s: %s. The identifier registry was brought up to date, the export not "
                         "written."),
                       DisplayFileName(published.File), published.Reason);
        else
            wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(published.File),
                       published.Reason);
        return false;
    // Any other failure is reported by its Reason alone, without the file name.
    default:
        wxLogError("%s", published.Reason);
        return false;
    }
}
