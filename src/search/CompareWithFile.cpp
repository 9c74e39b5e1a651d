/*
 * Compares the whole Czech tree with another thesaurus file and lists the differences in the
 * search window. The other file is read first, then the tree's headings are collected, and each
 * line of the report becomes a result entry. The index a line carries picks its tree item, since
 * tree.Items runs parallel to tree.List.
 */
#include "search/ResultsFrame.h"

#include "core/Comparison.h"
#include "core/SkippedLinesReport.h"
#include "model/Document.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/ResultList.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/combobox.h>
#include <wx/filedlg.h>

#include <algorithm>
#include <memory>

namespace
{

void LogSkippedLines(const std::vector<uint32_t>& skipped)
{
    SkippedLinesReport report;
    for (uint32_t line : skipped)
        if (report.Count())
            wxLogError("Invalid item (line %ld) skipped", static_cast<long>(line));
    report.Finish();
}

} // namespace

void ResultsFrameClass::CompareWithFile()
{
    // The search text names the file when that file can be read; otherwise ask.
    wxString fileName = SearchText->GetValue();
    auto other = std::make_unique<ThesaurusHeadings>();
    if (!ReadThesaurusHeadings(fileName, *other))
    {
        {
            // A busy cursor set by a caller is lifted while the dialog is open; the block ends
            // that before the file is read.
            wxBusyCursorSuspender dialogCursor;
            fileName = ChooseFile(this, _("Compare with file"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        }
        if (fileName.empty())
            return;
        if (!ReadThesaurusHeadings(fileName, *other))
        {
            // Only the file chosen in the dialog gets this message; a search text that names no
            // readable file just leads to the dialog.
            wxLogError(_("Unable to open file %s"), fileName);
            return;
        }
    }

    wxBusyCursor busy;
    // The old entries go before the comparison takes its memory.
    FoundListBox->Clear();
    CompareReport = true;

    const TreeHeadings tree = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const ComparisonReport report = CompareHeadings(tree.List, *other);
    other.reset(); // the entries take its memory
    LogSkippedLines(report.SkippedLines);

    ResultEntries entries;
    entries.Reserve(report.Lines.size());
    for (const ComparisonLine& line : report.Lines)
        entries.AddUtf8(line.Text, line.Heading >= 0 ? tree.Items[static_cast<size_t>(line.Heading)] : wxTreeItemId());
    ShowResults(std::move(entries));
    const int lines = static_cast<int>(FoundListBox->GetCount());
    wxLogStatus(MainWindow, wxPLURAL("about %d differences (against %s)", "about %d differences (against %s)", lines),
                lines, fileName);
}
