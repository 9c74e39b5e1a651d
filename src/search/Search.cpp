#include "app/Globals.h"
#include "app/Ids.h"
#include "app/MainFrame.h"
#include "model/HeadingMatching.h"
#include "model/TreeClasses.h"
#include "search/ResultsFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

void ResultsFrameClass::OnFind(wxCommandEvent& /*event*/)
{
    const int mode = ListModeChoice->GetSelection();
    wxBusyCursor busy;
    wxLogStatus(MainFrame, _("Searching"));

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
        case ListMode_Add:
            for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
                results.Append({EntryItem(FoundListBox, i), EntryText(FoundListBox, i)});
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
    const int matches = static_cast<int>(results.GetCount());
    wxLogStatus(MainFrame, wxPLURAL("%d matches", "%d matches", matches), matches);

    const FileEncoding encoding = MainFrame->FileFormat.Encoding;
    results.Sort([encoding](const ItemIdText& a, const ItemIdText& b) {
        return CompareInFileOrder(a.Text, b.Text, encoding) < 0;
    });
    ResultEntries entries;
    entries.Reserve(results.GetCount());
    for (const ItemIdText& element : results)
        entries.Add(element.Text, element.Id);
    ShowResults(std::move(entries));
}

wxTreeItemId ResultsFrameClass::SearchStart(const FieldSelection& selection) const
{
    // Without a selected heading "Subtree only" has no subtree: search everything.
    if (selection.SubtreeOnly && CzTree->GetSelection().IsOk())
        return CzTree->GetSelection();
    return CzTree->GetRootItem();
}

void ResultsFrameClass::NarrowResults(const wxString& pattern, const FieldSelection& selection)
{
    ResultEntries narrowed;
    for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
    {
        const wxTreeItemId item = EntryItem(FoundListBox, i);
        if (!item.IsOk())
            continue;
        for (const wxString& text : FindInItem(item, pattern, selection))
            narrowed.Add(text, item);
    }
    const int matches = static_cast<int>(narrowed.Count());
    ShowResults(std::move(narrowed));
    wxLogStatus(MainFrame, wxPLURAL("%d matches", "%d matches", matches), matches);
}
