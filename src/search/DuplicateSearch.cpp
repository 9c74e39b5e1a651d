#include "app/Globals.h"
#include "app/MainFrame.h"
#include "core/DuplicateCheck.h"
#include "model/TreeHeadings.h"
#include "search/ResultsFrame.h"

void ResultsFrameClass::OnFindDuplicates(const FieldSelection& selection)
{
    wxBusyCursor busy;
    ShowDuplicates(CollectHeadings(SearchStart(selection)), selection);
}

bool ResultsFrameClass::ShowDuplicates(const TreeHeadings& headings, const FieldSelection& selection)
{
    const std::vector<DuplicateEntry> duplicates =
        FindDuplicates(headings.List, selection, MainFrame->FileFormat.Encoding);
    const int count = static_cast<int>(duplicates.size());
    wxLogStatus(MainFrame, wxPLURAL("%d matches (duplicate)", "%d matches (duplicate)", count), count);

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
