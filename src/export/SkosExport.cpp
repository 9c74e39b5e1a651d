/*
 * Publishes the document's whole tree as SKOS concepts under a base URI the user confirms. The
 * registry is loaded first, only to offer the URI it remembers; then come the URI and output
 * dialogs, and cancelling either ends the export with nothing written. The answers go into a
 * Publication, which PublishDocumentConcepts carries out with the collected headings, and the
 * result supplies the counts for the status line.
 */
#include "export/SkosExport.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "core/ThesaurusPublishing.h"
#include "export/PublishingCommand.h"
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
        // The dialog is built anew on each round with the last text entered, so a rejected URI can
        // be corrected instead of typed again.
        wxTextEntryDialog dialog(parent,
                                 _("Base URI of the concept scheme. Each heading is published under it followed by "
                                   "the heading's identifier:"),
                                 _("Export SKOS"), uri);
        if (dialog.ShowModal() != wxID_OK)
            return wxString();
        uri = dialog.GetValue();
        wxString why;
        // On refusal, why receives the reason, which the message below shows before the loop asks
        // again.
        if (CheckBaseUri(uri.utf8_string(), why))
            return uri;
        wxMessageBox(wxString::Format(_("The base URI cannot be used: %s. It must be absolute and end in / or #, "
                                        "such as http://example.org/thesaurus/."),
                                      why),
                     _("Export SKOS"), wxOK | wxICON_ERROR, parent);
    }
}

} // namespace

void ExportSkos(wxWindow* parent)
{
    const wxString thesaurusFile = SavedThesaurusFile(parent, _("Export SKOS"));
    if (thesaurusFile.empty())
        return;
    // Read here for the base URI it remembers; the export reads it again,
    // locked, as it is then.
    const wxString registryFile = RegistryFileOf(thesaurusFile);
    ConceptRegistry registry;
    wxString problem;
    // A registry that cannot be loaded stops the export before the user is asked anything.
    if (!LoadConceptRegistry(registryFile, registry, problem))
    {
        wxLogError("%s", problem);
        return;
    }
    const wxString baseUri = AskBaseUri(parent, wxString::FromUTF8(registry.BaseUri));
    // An empty URI is how AskBaseUri reports a cancelled dialog.
    if (baseUri.empty())
        return;
    const wxString output = ChooseFile(parent, _("Export SKOS"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                       OutputNextTo(thesaurusFile, "ttl"));
    if (output.empty())
        return;

    // Set after the last dialog, and in force until the function returns.
    wxBusyCursor busy;
    Publication publication;
    publication.ThesaurusFile = thesaurusFile;
    publication.RegistryFile = registryFile;
    publication.BaseUri = baseUri.utf8_string();
    publication.Output = output;
    // The ending is compared in lower case: "names.NT" gives N-Triples, while "names.ttl" or a
    // name without an extension gives Turtle.
    publication.Options.Syntax = output.Lower().EndsWith(".nt") ? RdfSyntax::NTriples : RdfSyntax::Turtle;
    // The title is made from the file name without its directories, so the published data does not
    // show where the thesaurus is stored.
    publication.Options.Titles.push_back({DisplayFileName(wxFileName(thesaurusFile).GetFullName()).utf8_string(), ""});
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const Published published = PublishDocumentConcepts(headings, publication);
    if (!PublishedOrReported(published))
        return;
    wxLogStatus(MainWindow,
                _("SKOS written to %s: %zu concepts, %zu of them new, %zu deprecated; %zu See Also lines not exported"),
                DisplayFileName(output), headings.List.size(), published.Match.NewHeadings.size(), published.Deprecated,
                published.Unexported.size());
}
