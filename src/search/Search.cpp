/*
 * Runs what the search window's list mode asks for and puts the outcome into the shared list
 * FoundListBox. OnFind turns the controls into a FieldSelection, then hands over to
 * ReplaceResults, NarrowResults or one of the checks. ReplaceResults walks the tree from
 * SearchStart and lists its matches sorted, while NarrowResults looks only into headings already
 * listed and keeps their order. CompareReport ties the calls together: it tells whether the list
 * holds a change report, which has to go before other results come in.
 */
#include "search/ResultsFrame.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/HeadingMatching.h"
#include "model/Ids.h"
#include "model/ResultList.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include <algorithm>

void ResultsFrameClass::OnFind(wxCommandEvent& /*event*/)
{
    const int mode = ListModeChoice->GetSelection();
    wxBusyCursor busy;
    wxLogStatus(MainWindow, _("Searching"));

    // The three check boxes serve both languages: the language choice decides whether they fill
    // the Cz or the En fields. With no language chosen the handler leaves here, before the list is
    // touched.
    FieldSelection selection;
    switch (LanguageChoice->GetSelection())
    {
        case 0:
            selection.CzLabel = LabelsCheckBox->GetValue();
            selection.CzSee = SeeCheckBox->GetValue();
            selection.CzAlso = AlsoCheckBox->GetValue();
            break;
        case 1:
            selection.EnLabel = LabelsCheckBox->GetValue();
            selection.EnSee = SeeCheckBox->GetValue();
            selection.EnAlso = AlsoCheckBox->GetValue();
            break;
        default:
            return;
    }
    selection.SubtreeOnly = SubtreeCheckBox->GetValue();

    ItemIdTextListClass results;
    // A change report is never mixed with other results.
    if (mode == ListMode_CompareWithFile && !CompareReport)
        FoundListBox->Clear();
    else if (mode != ListMode_CompareWithFile && CompareReport)
    {
        FoundListBox->Clear();
        CompareReport = false;
    }

    const wxString pattern = SearchText->GetValue();
    switch (mode)
    {
        // The listed entries are copied out first because ReplaceResults clears the list; it then
        // sorts old and new together.
        case ListMode_Add:
            for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
                results.push_back({EntryItem(FoundListBox, i), EntryText(FoundListBox, i)});
            ReplaceResults(pattern, selection, results);
            break;
        case ListMode_Replace:
            ReplaceResults(pattern, selection, results);
            break;
        case ListMode_Narrow:
            NarrowResults(pattern, selection);
            break;
        case ListMode_Duplicates:
            OnFindDuplicates(selection);
            break;
        case ListMode_Inconsistencies:
            OnFindInconsistencies();
            break;
        case ListMode_CompareWithFile:
            CompareWithFile();
            break;
        default:
            break;
    }
}

void ResultsFrameClass::ReplaceResults(const wxString& pattern, const FieldSelection& selection,
                                       ItemIdTextListClass& results)
{
    FoundListBox->Clear();
    SearchText->Append(pattern);
    FindRecursive(pattern, SearchStart(selection), results, selection, 0);
    const int matches = static_cast<int>(results.size());
    wxLogStatus(MainWindow, wxPLURAL("%d matches", "%d matches", matches), matches);

    const FileEncoding encoding = CurrentDocument->FileFormat.Encoding;
    // The order of equal texts is not kept.
    std::sort(results.begin(), results.end(), [encoding](const ItemIdText& a, const ItemIdText& b) {
        return CompareInFileOrder(a.Text, b.Text, encoding) < 0;
    });
    ResultEntries entries;
    entries.Reserve(results.size());
    for (const ItemIdText& element : results)
        entries.Add(element.Text, element.Id);
    ShowResults(std::move(entries));
}

void ResultsFrameClass::NarrowResults(const wxString& pattern, const FieldSelection& selection)
{
    // Matches gather in a separate object, since the loop is still reading the list that
    // ShowResults fills. An entry without a valid tree item is dropped, and a heading gets one
    // entry for each text FindInItem returns.
    ResultEntries narrowed;
    for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
    {
        const wxTreeItemId item = EntryItem(FoundListBox, i);
        if (!item.IsOk())
            continue;
        for (const wxString& text : FindInItem(item, pattern, selection))
            narrowed.Add(text, item);
    }
    // Counted before the move, after which narrowed no longer has to hold its entries.
    const int matches = static_cast<int>(narrowed.Count());
    ShowResults(std::move(narrowed));
    wxLogStatus(MainWindow, wxPLURAL("%d matches", "%d matches", matches), matches);
}
