#include "export/SkosExport.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "core/SafeFileWriter.h"
#include "core/SkosWriter.h"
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
        if (IsUsableBaseUri(uri.utf8_string()))
            return uri;
        wxMessageBox(_("The base URI must be absolute, such as http://example.org/thesaurus/, and without spaces."),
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
    registry.BaseUri = baseUri.utf8_string();
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const ConceptMatch match = MatchDocumentConcepts(registryFile, headings, registry);
    // The registry first: an identifier once published is never given to
    // another heading.
    if (!SaveConceptRegistry(registryFile, registry, headings.List, match.Ids, problem))
    {
        wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(registryFile), problem);
        return;
    }

    SkosOptions options;
    options.BaseUri = registry.BaseUri;
    options.Syntax = output.Lower().EndsWith(".nt") ? RdfSyntax::NTriples : RdfSyntax::Turtle;
    options.Titles.push_back({wxFileName(thesaurusFile).GetFullName().utf8_string(), ""});
    std::vector<UnexportedLine> unexported;
    const bool written = WriteFileSafely(
        output,
        [&](const PieceWriter& write) { return WriteSkos(headings.List, match.Ids, registry, options, write, unexported); },
        problem);
    if (!written)
    {
        wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(output), problem);
        return;
    }
    // What the headings do not carry is left in the registry, deprecated.
    const size_t deprecated = registry.Size();
    wxLogStatus(MainWindow, _("SKOS written to %s: %zu concepts, %zu of them new, %zu deprecated; %zu See Also lines not exported"),
                DisplayFileName(output), headings.List.size(), match.NewHeadings.size(), deprecated, unexported.size());
}
