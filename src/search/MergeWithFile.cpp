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
#include <wx/utils.h>

namespace
{

// The file the user chooses, read; false when none is chosen or it cannot
// be read (said).
bool ReadChosenFile(wxWindow* parent, const wxString& message, wxString& fileName, ThesaurusHeadings& headings)
{
    fileName = ChooseFile(parent, message, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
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

} // namespace

void MergeWithFile(wxWindow* parent)
{
    wxString theirsFile;
    wxString baseFile;
    ThesaurusHeadings theirs;
    ThesaurusHeadings base;
    if (!ReadChosenFile(parent, _("Merge with file: the other copy"), theirsFile, theirs) ||
        !ReadChosenFile(parent, _("Merge with file: the version both copies started from"), baseFile, base))
        return;

    wxBusyCursor busy;
    const TreeHeadings mine = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const MergedThesaurus merged = MergeThesauri(base.Headings, mine.List, theirs.Headings);
    const std::vector<wxTreeItemId> items =
        ApplyMerge(mine, merged, wxString::Format(_("merge with '%s'"), wxFileName(theirsFile).GetFullName()));

    ResultsFrame->CompareReport = false;
    ResultEntries entries;
    entries.Reserve(merged.Conflicts.size());
    for (const MergeConflict& conflict : merged.Conflicts)
        entries.AddUtf8(ConflictText(conflict), items[conflict.Heading]);
    ShowResults(std::move(entries));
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
