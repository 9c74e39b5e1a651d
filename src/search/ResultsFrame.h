#pragma once

#include <wx/frame.h>
#include <wx/hashmap.h>
#include <wx/treebase.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class wxNotebook;
class wxComboBox;
class wxChoice;
class wxCheckBox;
class wxListBox;
struct FieldSelection;
struct TreeHeadings;

// Client data of a result or history entry: the Czech item of its heading,
// and the whole text of an entry that shows its text shortened. Every
// instance is counted per item, so that the list upkeep can tell at once
// whether an item is listed at all.
class TreeItemClientData : public wxClientData
{
public:
    explicit TreeItemClientData(const wxTreeItemId& item, std::string wholeText = {});
    ~TreeItemClientData() override;
    TreeItemClientData(const TreeItemClientData&) = delete;
    TreeItemClientData& operator=(const TreeItemClientData&) = delete;

    const wxTreeItemId& Item() const { return item; }
    void Repoint(const wxTreeItemId& newItem);
    // UTF-8; empty when the entry shows its text whole.
    const std::string& WholeText() const { return wholeText; }

private:
    wxTreeItemId item;
    std::string wholeText;
};

// True when some entry of the two lists names the item.
bool IsListed(const wxTreeItemId& item);

// The Czech item an entry names; null when it names none.
wxTreeItemId EntryItem(const wxListBox* list, unsigned int index);

// The whole text of an entry, also when it shows the text shortened.
wxString EntryText(const wxListBox* list, unsigned int index);

// The entries of a new result list, each a whole text and the heading it
// names (null for none). A text of millions of characters would stall the
// list that measures and draws it: each is shown shortened as the trees
// show labels, and an entry keeps the whole of a text it shortens.
class ResultEntries
{
public:
    void Reserve(size_t count);
    void AddUtf8(std::string_view utf8, const wxTreeItemId& item);
    void Add(const wxString& text, const wxTreeItemId& item);
    size_t Count() const { return shown.size(); }

private:
    friend void ShowResults(ResultEntries entries);
    wxArrayString shown;
    std::vector<std::unique_ptr<TreeItemClientData>> data; // null: names nothing, shown whole
};

// Replaces the result list's entries, and shows the new list from its first
// entry.
void ShowResults(ResultEntries entries);

// Re-points every entry of both lists that names oldItem to newItem, or
// removes it when newItem is null.
void ReplaceInLists(const wxTreeItemId& oldItem, const wxTreeItemId& newItem);

// While one exists, removals asked of ReplaceInLists are collected and done
// in one pass over each list when the last one ends: deleting a subtree then
// costs one pass, not one per heading.
class ListRemovalBatch
{
public:
    ListRemovalBatch();
    ~ListRemovalBatch();
    ListRemovalBatch(const ListRemovalBatch&) = delete;
    ListRemovalBatch& operator=(const ListRemovalBatch&) = delete;
};

WX_DECLARE_STRING_HASH_MAP(wxTreeItemId, LabelMapType);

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
    void OnFoundListBox(wxCommandEvent& event);
    void OnHistoryListBox(wxCommandEvent& event);
    void OnListLeftDown(wxMouseEvent& event);
    void OnListActivated(wxCommandEvent& event);
    void OnSearchTextEnter(wxCommandEvent& event);
    void OnExportList(wxCommandEvent& event);

    // The list modes that check the thesaurus or compare it with a file; each
    // fills the result list.
    void OnFindDuplicates(const FieldSelection& selection);
    void OnFindInconsistencies();
    void CompareWithFile();

    // Enables and disables the controls for the list mode with this index.
    void ApplyListMode(int mode);

    wxNotebook* Notebook = nullptr;
    wxComboBox* SearchText = nullptr;
    bool CompareReport = false;
    LabelMapType LabelMap;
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
    void ReplaceResults(const wxString& pattern, const FieldSelection& selection, class ItemIdTextListClass& results);
    void NarrowResults(const wxString& pattern, const FieldSelection& selection);
    // Makes the heading of an entry of the result or history list current.
    void ChooseEntry(wxListBox* list, int index);
    // False when a choice was made already for the event being handled.
    bool TakeChoice();

    bool ChoiceTaken = false;

    wxDECLARE_EVENT_TABLE();
};
