/*
 * Writes the document's whole tree as MARC 21 records and tells the user what the format could not
 * take. ExportMarc settles the input and output names first, so an unsaved thesaurus or a
 * cancelled dialog ends it before any heading is collected. It then fills a Publication whose
 * Write callback passes the headings to WriteMarcRecords, and hands it to PublishDocumentConcepts.
 * The callback leaves its omissions in a local vector, which is reported only once the publication
 * has succeeded.
 */
#include "export/MarcExport.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "core/MarcThesaurus.h"
#include "core/ShortenedText.h"
#include "core/ThesaurusPublishing.h"
#include "export/PublishingCommand.h"
#include "model/ConceptIds.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace
{

// The parts named one by one in the warning; the rest are counted.
constexpr size_t ListedLeftOut = 10;

// The parts left out are lost to whoever reads the records: said as a
// warning that names the headings.
void WarnLeftOut(const wxString& output, const HeadingList& headings, const std::vector<MarcLeftOut>& leftOut)
{
    if (leftOut.empty())
        return;
    wxString text = wxString::Format(wxPLURAL("%zu part of the headings cannot be held by a MARC 21 record and is "
                                              "not in %s:",
                                              "%zu parts of the headings cannot be held by a MARC 21 record and are "
                                              "not in %s:",
                                              leftOut.size()),
                                     leftOut.size(), DisplayFileName(output));
    // With 12 parts left out, ten are named here and the line added after the loop says "and 2
    // more"; with exactly ten that line does not appear.
    for (size_t i = 0; i < leftOut.size() && i < ListedLeftOut; ++i)
    {
        const MarcLeftOut& part = leftOut[i];
        // The index is checked before use: a part whose heading lies past the end of the list is
        // shown with an empty label.
        const std::string_view label =
            part.Heading < headings.size() ? headings[part.Heading].Record->CzLabel.View() : std::string_view();
        text += "\n" + wxString::Format(_("%s: %s"), ShortenedText(label, MaxMessageCharacters),
                                        wxString::FromUTF8(part.What));
    }
    if (leftOut.size() > ListedLeftOut)
        text += "\n" + wxString::Format(wxPLURAL("and %zu more", "and %zu more", leftOut.size() - ListedLeftOut),
                                        leftOut.size() - ListedLeftOut);
    // Passed as an argument, not as the format: a percent sign in a label would otherwise be read
    // as a conversion.
    wxLogWarning("%s", text);
}

} // namespace

void ExportMarc(wxWindow* parent)
{
    const wxString thesaurusFile = SavedThesaurusFile(parent, _("Export MARC 21"));
    if (thesaurusFile.empty())
        return;
    const wxString output = ChooseFile(parent, _("Export MARC 21"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                       OutputNextTo(thesaurusFile, "mrc"));
    if (output.empty())
        return;

    wxBusyCursor busy;
    MarcOptions options;
    // Case does not matter: "names.XML" gives MARCXML too.
    options.Syntax = output.Lower().EndsWith(".xml") ? MarcSyntax::MarcXml : MarcSyntax::Iso2709;
    options.Source = "local";
    options.Time = ExportTime();
    std::vector<MarcLeftOut> leftOut;
    Publication publication;
    publication.ThesaurusFile = thesaurusFile;
    publication.RegistryFile = RegistryFileOf(thesaurusFile);
    publication.Output = output;
    // The callback refers to options and leftOut by reference, so both must outlive the publishing
    // call.
    publication.Write = [&](const HeadingList& list, const std::vector<std::string>& ids,
                            const ConceptRegistry& registry, const PieceWriter& write) {
        // Emptied on each call, so that a repeated writing would not list the same parts twice.
        leftOut.clear();
        return WriteMarcRecords(list, ids, registry, options, write, leftOut);
    };
    // One collection serves both the publishing and the warning, which looks labels up in it by
    // index.
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const Published published = PublishDocumentConcepts(headings, publication);
    if (!PublishedOrReported(published))
        return;
    WarnLeftOut(output, headings.List, leftOut);
    // A record for each heading, and a deleted one for each deprecated
    // identifier.
    wxLogStatus(MainWindow,
                _("MARC 21 written to %s: %zu records, %zu of them new, %zu of them deleted; %zu parts of headings "
                  "left out"),
                DisplayFileName(output), headings.List.size() + published.Deprecated,
                published.Match.NewHeadings.size(), published.Deprecated, leftOut.size());
}
