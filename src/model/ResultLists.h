#pragma once

// The upkeep of the search window's two lists, the result list and the
// history list: what their entries hold, filling them, and keeping them
// free of entries that name deleted or moved headings.

#include <wx/clntdata.h>
#include <wx/arrstr.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ItemData;
class wxListBox;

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

// The same for the conflicts of a merge, which leave the list when the merge
// step (by its UndoStep::Merge number; 0 for a merge that changed nothing)
// is undone. Redo does not bring them back.
void ShowMergeConflicts(ResultEntries entries, uint64_t mergeStep);
void MergeStepUndone(uint64_t mergeStep);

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

// Appends a history entry for the heading of a Czech item.
void AppendHistoryEntry(const ItemData& record, const wxTreeItemId& czItem);

// Empties both lists.
void ClearResultLists();
