/*
 * Merges another copy's changes into the document by a three-way merge of the chosen copy, the
 * version both started from and the open tree. Both files are read and doubtful ones asked about,
 * then the merge is worked out on plain heading lists, and only ApplyMerge puts it into the
 * document. Leaving before that call changes nothing in the document. Afterwards the conflicts
 * become result entries tied to the items of the merged tree.
 */
#include "search/MergeWithFile.h"

#include "core/FileNames.h"
#include "core/HeadingList.h"
#include "core/SkippedLinesReport.h"
#include "core/ThesaurusMerge.h"
#include "model/DocumentMerge.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"
#include "search/ResultsFrame.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{

// The file the user chooses, read; false when none is chosen or it cannot
// be read (said).
bool ReadChosenFile(wxWindow* parent, const wxString& message, wxString& fileName, ThesaurusHeadings& headings)
{
    fileName = ChooseFile(parent, message, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Choosing no file is no error and ends without a message, unlike a failed read.
    if (fileName.empty())
        return false;
    wxString reason;
    if (!ReadThesaurusHeadings(fileName, headings, reason))
    {
        wxLogError(_("Cannot read %s: %s"), DisplayFileName(fileName), reason);
        return false;
    }
    // Said, since the merge cannot keep them.
    SkippedLinesReport report;
    for (const uint32_t line : headings.SkippedLines)
        if (report.Count())
            wxLogError(_("%s: line %u is nested too deep and is left out of the merge"), DisplayFileName(fileName),
                       static_cast<unsigned>(line + 1));
    report.Finish();
    return true;
}

// What a file chosen for the merge has that a copy of the thesaurus would
// not have; empty when nothing.
wxString DoubtText(const wxString& fileName, const ThesaurusHeadings& file, const HeadingList& document)
{
    // Both doubts can hold for one file. Each adds a line with its own newline, so the caller can
    // join the texts of two files as they are.
    const MergeFileDoubt doubt = DoubtAbout(file, document);
    wxString text;
    if (doubt.ForeignLines > 0)
        text += wxString::Format(wxPLURAL("%s has %u line that is no heading of a thesaurus.",
                                          "%s has %u lines that are no headings of a thesaurus.", doubt.ForeignLines),
                                 DisplayFileName(fileName), static_cast<unsigned>(doubt.ForeignLines)) +
                "\n";
    if (doubt.NothingInCommon)
        text += wxString::Format(_("%s has no heading in common with the document."), DisplayFileName(fileName)) + "\n";
    return text;
}

// Asks before a merge with files that look like no copies of the
// thesaurus; true to merge. Not merging is the default, and Escape's.
bool MergeDespite(wxWindow* parent, const wxString& doubts)
{
    if (doubts.empty())
        return true;
    wxMessageDialog question(
        parent,
        doubts + "\n" + _("Such a file may be no copy of this thesaurus: merging could replace much of the document."),
        _("Merge with file"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(_("&Merge all the same"), _("&Do not merge"));
    // Only the button labelled for merging gives wxID_YES; closing the dialog any other way counts
    // as no.
    return question.ShowModal() == wxID_YES;
}

// The conflicts' words in the user's language.
ConflictWording TranslatedWording()
{
    auto utf8 = [](const wxString& text) { return text.utf8_string(); };
    ConflictWording w;
    w.Line = utf8(_("%s: %s (mine: %s, theirs: %s)"));
    // The position gives each text its meaning: kinds[i] goes to w.Kinds[i], and the parts below
    // work the same way. A text added or moved here must follow the order that the merge code uses
    // for its indexes.
    const wxString kinds[] = {_("Czech label changed on both sides"),
                              _("English label changed on both sides"),
                              _("moved to different places"),
                              _("moves on the two sides hang it below itself"),
                              _("siblings ordered differently on both sides"),
                              _("deleted on one side and changed on the other"),
                              _("deleted on one side and changed below it on the other"),
                              _("added on both sides with different content"),
                              _("added on both sides at different places")};
    const wxString parts[] = {_("under %s"),
                              _("deleted"),
                              _("Czech label %s"),
                              _("English label %s"),
                              _("See changed"),
                              _("See Also changed"),
                              _("English See changed"),
                              _("English See Also changed"),
                              _("moved under %s"),
                              _("added %s below it"),
                              _("moved %s below it"),
                              _("changed %s below it")};
    // Compares only the numbers of texts; two texts in exchanged places would still compile.
    static_assert(std::size(kinds) == std::size(w.Kinds) && std::size(parts) == std::size(w.Parts));
    for (size_t i = 0; i < std::size(kinds); ++i)
        w.Kinds[i] = utf8(kinds[i]);
    for (size_t i = 0; i < std::size(parts); ++i)
        w.Parts[i] = utf8(parts[i]);
    w.NoName = utf8(_("[no name]"));
    return w;
}

} // namespace

void MergeWithFile(wxWindow* parent)
{
    wxString theirsFile;
    wxString baseFile;
    ThesaurusHeadings theirs;
    ThesaurusHeadings base;
    // The second file is not asked for when the first was not chosen or could not be read.
    if (!ReadChosenFile(parent, _("Merge with file: the other copy"), theirsFile, theirs) ||
        !ReadChosenFile(parent, _("Merge with file: the version both copies started from"), baseFile, base))
        return;

    // Collected once the files are read and handed on to ApplyMerge, so the tree must not change
    // in between: Items would no longer fit it.
    const TreeHeadings mine = CollectHeadings(*CzTree, CzTree->GetRootItem());
    // The doubts about both files go into one question; with none, no dialog appears.
    if (!MergeDespite(parent, DoubtText(theirsFile, theirs, mine.List) + DoubtText(baseFile, base, mine.List)))
        return;
    wxBusyCursor busy;
    // The order of the arguments matters: base is what the two sides are measured against, and the
    // conflict texts tell mine from theirs.
    const MergedThesaurus merged = MergeThesauri(base.Headings, mine.List, theirs.Headings);
    const std::optional<AppliedMerge> applied =
        ApplyMerge(mine, merged, wxString::Format(_("merge with '%s'"), wxFileName(theirsFile).GetFullName()));
    if (!applied)
        return;

    ResultsFrame->CompareReport = false;
    const ConflictWording wording = TranslatedWording();
    ResultEntries entries;
    entries.Reserve(merged.Conflicts.size());
    // A conflict's heading is an index into the merged result, so its item comes from
    // applied->Items and not from mine.Items, which describes the tree before the merge.
    for (const MergeConflict& conflict : merged.Conflicts)
        entries.AddUtf8(ConflictText(conflict, wording), applied->Items[conflict.Heading]);
    // Called without conflicts too, with an empty list. The window is brought up only when there
    // is something to look at.
    ShowMergeConflicts(std::move(entries), applied->Step);
    const auto conflicts = static_cast<int>(merged.Conflicts.size());
    if (conflicts == 0)
    {
        wxLogStatus(MainWindow, _("Merged with %s, without conflicts"), DisplayFileName(theirsFile));
        return;
    }
    ResultsFrame->Show(true);
    ResultsFrame->Raise();
    wxLogStatus(MainWindow,
                wxPLURAL("Merged with %s: %d conflict, listed in the search window",
                         "Merged with %s: %d conflicts, listed in the search window", conflicts),
                DisplayFileName(theirsFile), conflicts);
}
