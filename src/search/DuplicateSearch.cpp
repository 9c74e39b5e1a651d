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

    const std::string noName = _("[no name]").utf8_string();
    size_t textBytes = 0;
    for (const DuplicateEntry& entry : duplicates)
        textBytes += entry.Text.empty() ? noName.size() : entry.Text.size();
    ResultEntries entries;
    entries.Reserve(duplicates.size(), textBytes);
    for (const DuplicateEntry& entry : duplicates)
        entries.AddUtf8(entry.Text.empty() ? std::string_view(noName) : entry.Text, headings.Items[entry.Heading]);
    ShowResults(std::move(entries));
    return !duplicates.empty();
}
