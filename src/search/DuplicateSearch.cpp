/*
 * Finds headings that repeat each other in the selected fields and lists them in the search
 * window. ShowDuplicates works on headings already collected, so the inconsistency check can run
 * it twice on one collection.
 */
#include "search/ResultsFrame.h"

#include "core/DuplicateCheck.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

void ResultsFrameClass::OnFindDuplicates(const FieldSelection& selection)
{
    wxBusyCursor busy;
    ShowDuplicates(CollectHeadings(*CzTree, SearchStart(selection)), selection);
}

bool ResultsFrameClass::ShowDuplicates(const TreeHeadings& headings, const FieldSelection& selection)
{
    const std::vector<DuplicateEntry> duplicates =
        FindDuplicates(headings.List, selection, CurrentDocument->FileFormat.Encoding);
    const int count = static_cast<int>(duplicates.size());
    wxLogStatus(MainWindow, wxPLURAL("%d matches (duplicate)", "%d matches (duplicate)", count), count);

    // Kept in a variable because the lambda below hands out views into it while the entries are
    // added.
    const std::string noName = _("[no name]").utf8_string();
    ResultEntries entries;
    entries.AddManyUtf8(
        duplicates.size(),
        [&](size_t i) { return duplicates[i].Text.empty() ? std::string_view(noName) : duplicates[i].Text; },
        [&](size_t i) { return headings.Items[duplicates[i].Heading]; });
    ShowResults(std::move(entries));
    // True makes OnFindInconsistencies stop and leave this list on show.
    return !duplicates.empty();
}
