#pragma once

#include "model/TypedLists.h"

#include <wx/frame.h>
#include <wx/treebase.h>

class wxNotebook;
class wxComboBox;
class wxChoice;
class wxCheckBox;
class ResultList;
class wxListEvent;
class DocumentEvent;
struct FieldSelection;
struct TreeHeadings;

// The search window: search, checks, the result list and the history list.
class ResultsFrameClass : public wxFrame
{
public:
    ResultsFrameClass(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name);
    ~ResultsFrameClass() override;

    virtual void OnCloseWindow(wxCloseEvent& event);

    // The window is given the focus to search: on the page "Search" it goes
    // into the search text with its text selected, so that typing replaces
    // it and Enter searches.
    void SetFocus() override;

    void OnFind(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnClearButton(wxCommandEvent& event);
    void OnListModeChoice(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnListLeftDown(wxMouseEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnSearchTextEnter(wxCommandEvent& event);

    // The list modes that check the thesaurus or compare it with a file; each
    // fills the result list.
    void OnFindDuplicates(const FieldSelection& selection);
    void OnFindInconsistencies();
    void CompareWithFile();

    // Enables and disables the controls for the list mode with this index.
    void ApplyListMode(int mode);

    wxNotebook* Notebook = nullptr;
    wxComboBox* SearchText = nullptr;
    // True while the result list holds a change report of Compare with file.
    bool CompareReport = false;
    wxChoice* LanguageChoice = nullptr;
    wxCheckBox* LabelsCheckBox = nullptr;
    wxCheckBox* SeeCheckBox = nullptr;
    wxCheckBox* AlsoCheckBox = nullptr;
    wxChoice* ListModeChoice = nullptr;
    wxCheckBox* SubtreeCheckBox = nullptr;

private:
    void BuildSearchPage(wxWindow* page);
    void BuildHistoryPage(wxWindow* page);
    // The heading whose descendants a search or check of this selection covers.
    wxTreeItemId SearchStart(const FieldSelection& selection) const;
    // Lists the duplicates among the headings; true when there are any.
    bool ShowDuplicates(const TreeHeadings& headings, const FieldSelection& selection);
    // The search of the modes Replace and Add, into the result list.
    void ReplaceResults(const wxString& pattern, const FieldSelection& selection, ItemIdTextListClass& results);
    void NarrowResults(const wxString& pattern, const FieldSelection& selection);
    // Makes the heading of an entry of the result or history list current.
    void ChooseEntry(ResultList* list, int index);
    // False when this entry was chosen already for the press being handled.
    bool TakeChoice(ResultList* list, int index);
    // Adds the heading that became current to the history list.
    void OnDocumentChanged(DocumentEvent& event);

    // The entry chosen for the press being handled; list null for none.
    ResultList* ChoiceList = nullptr;
    int ChoiceIndex = -1;
    unsigned long ChoiceListChanges = 0;

    wxDECLARE_EVENT_TABLE();
};

// The search window, set when it is created.
extern ResultsFrameClass* ResultsFrame;
