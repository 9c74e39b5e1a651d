#include "export/SkosExport.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "core/ThesaurusPublishing.h"
#include "model/ConceptIds.h"
#include "model/Document.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

namespace
{

// The base URI, asked until it is one that can be used; empty when the user
// cancels.
wxString AskBaseUri(wxWindow* parent, const wxString& remembered)
{
    wxString uri = remembered;
    for (;;)
    {
        wxTextEntryDialog dialog(parent,
                                 _("Base URI of the concept scheme. Each heading is published under it followed by "
                                   "the heading's identifier:"),
                                 _("Export SKOS"), uri);
        if (dialog.ShowModal() != wxID_OK)
            return wxString();
        uri = dialog.GetValue();
        wxString why;
        if (CheckBaseUri(uri.utf8_string(), why))
            return uri;
        wxMessageBox(wxString::Format(_("The base URI cannot be used: %s. It must be absolute and end in / or #, "
                                        "such as http://example.org/thesaurus/."),
                                      why),
                     _("Export SKOS"), wxOK | wxICON_ERROR, parent);
    }
}

wxString ProposedOutput(const wxString& thesaurusFile)
{
    wxFileName name(thesaurusFile);
    name.SetExt("ttl");
    return name.GetFullPath();
}

} // namespace

void ExportSkos(wxWindow* parent)
{
    const wxString thesaurusFile = CurrentDocument->FileName();
    if (thesaurusFile.empty())
    {
        wxMessageBox(_("Save the thesaurus first: the identifiers of its headings are kept in a file next to it."),
                     _("Export SKOS"), wxOK | wxICON_INFORMATION, parent);
        return;
    }
    // Read here for the base URI it remembers; the export reads it again,
    // locked, as it is then.
    const wxString registryFile = RegistryFileOf(thesaurusFile);
    ConceptRegistry registry;
    wxString problem;
    if (!LoadConceptRegistry(registryFile, registry, problem))
    {
        wxLogError("%s", problem);
        return;
    }
    const wxString baseUri = AskBaseUri(parent, wxString::FromUTF8(registry.BaseUri));
    if (baseUri.empty())
        return;
    const wxString output = ChooseFile(parent, _("Export SKOS"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                       ProposedOutput(thesaurusFile));
    if (output.empty())
        return;

    wxBusyCursor busy;
    Publication publication;
    publication.ThesaurusFile = thesaurusFile;
    publication.RegistryFile = registryFile;
    publication.BaseUri = baseUri.utf8_string();
    publication.Output = output;
    publication.Options.Syntax = output.Lower().EndsWith(".nt") ? RdfSyntax::NTriples : RdfSyntax::Turtle;
    publication.Options.Titles.push_back({DisplayFileName(wxFileName(thesaurusFile).GetFullName()).utf8_string(), ""});
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const Published published = PublishDocumentConcepts(headings, publication);
    switch (published.Failure)
    {
    case PublishingFailure::None:
        break;
    case PublishingFailure::OutputIsInput:
        wxLogError(_("Cannot save %s: it is %s, which the export must not replace. Nothing was written."),
                   DisplayFileName(published.File), DisplayFileName(published.Reason));
        return;
    case PublishingFailure::OutputNotWritten:
    case PublishingFailure::RegistryNotWritten:
        // Only a rename refused at the very end leaves the registry written.
        if (published.RegistrySaved)
            wxLogError(_("Cannot save %s: %s. The identifier registry was brought up to date, the SKOS not written."),
                       DisplayFileName(published.File), published.Reason);
        else
            wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(published.File),
                       published.Reason);
        return;
    default:
        wxLogError("%s", published.Reason);
        return;
    }
    wxLogStatus(MainWindow,
                _("SKOS written to %s: %zu concepts, %zu of them new, %zu deprecated; %zu See Also lines not exported"),
                DisplayFileName(output), headings.List.size(), published.Match.NewHeadings.size(), published.Deprecated,
                published.Unexported.size());
}
