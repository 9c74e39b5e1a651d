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

    const wxString noName = _("[no name]");
    ResultEntries entries;
    entries.Reserve(duplicates.size());
    for (const DuplicateEntry& entry : duplicates)
    {
        const wxTreeItemId item = headings.Items[entry.Heading];
        if (entry.Text.empty())
            entries.Add(noName, item);
        else
            entries.AddUtf8(entry.Text, item);
    }
    ShowResults(std::move(entries));
    return !duplicates.empty();
}
