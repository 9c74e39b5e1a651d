#pragma once

// The upkeep of the search window's two lists, the result list and the
// history list: filling them, and keeping them free of entries that name
// deleted or moved headings. The entries themselves live in each list's
// ListEntries (model/ResultList.h).

#include "core/ListEntries.h"

#include <wx/treebase.h>

#include <cstdint>
#include <string_view>

class ItemData;

// True when some entry of the two lists names the item.
bool IsListed(const wxTreeItemId& item);

// The entries of a new result list, each a whole text and the heading it
// names (null for none). A text of millions of characters would stall the
// list that draws it: each is shown shortened as the trees show labels, and
// an entry keeps the whole text.
class ResultEntries
{
public:
    // Room for count entries whose texts take textBytes of UTF-8.
    void Reserve(size_t count, size_t textBytes = 0) { entries.Reserve(count, textBytes); }
    void AddUtf8(std::string_view utf8, const wxTreeItemId& item) { entries.Add(utf8, item.GetID()); }
    void Add(const wxString& text, const wxTreeItemId& item) { entries.Add(text, item.GetID()); }
    // Many entries at once: textOf(i) gives each one's UTF-8 text, itemOf(i)
    // its heading.
    template <typename TextOf, typename ItemOf>
    void AddManyUtf8(size_t count, TextOf&& textOf, ItemOf&& itemOf)
    {
        entries.AddMany(count, textOf, [&](size_t i) { return itemOf(i).GetID(); });
    }
    size_t Count() const { return entries.Count(); }

private:
    friend void ShowResults(ResultEntries entries);
    ListEntries entries;
};

// Replaces the result list's entries, and shows the new list from its first
// entry.
void ShowResults(ResultEntries entries);

// The same for the conflicts of a merge, which leave the list when the merge
// step (by its UndoStep::Merge number; 0 for a merge that changed nothing)
// is undone. Redo does not bring them back.
void ShowMergeConflicts(ResultEntries entries, uint64_t mergeStep);
void MergeStepUndone(uint64_t mergeStep);

// Removes every entry of both lists that names the item.
void RemoveFromLists(const wxTreeItemId& item);

// While one exists, removals asked of RemoveFromLists are collected and done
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
