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
    wxArrayString texts;
    std::vector<wxTreeItemId> items;
    texts.reserve(duplicates.size());
    items.reserve(duplicates.size());
    for (const DuplicateEntry& entry : duplicates)
    {
        const std::string_view text = entry.Text;
        texts.push_back(text.empty() ? noName : wxString::FromUTF8Unchecked(text.data(), text.size()));
        items.push_back(headings.Items[entry.Heading]);
    }
    ShowResults(texts, items);
    return !duplicates.empty();
}
