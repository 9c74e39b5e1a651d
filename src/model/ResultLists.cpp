/*
 * Removals go through RemoveFromLists, which acts at once or, while a ListRemovalBatch exists,
 * collects headings until the outermost batch ends. ShownMergeStep ties the result list to one
 * merge; a new fill or a clearing of the lists cuts that tie.
 */
#include "model/ResultLists.h"

#include "model/Globals.h"
#include "model/ItemData.h"
#include "model/ResultList.h"

#include <unordered_set>

namespace
{

int BatchDepth = 0;
// The merge step whose conflicts the result list shows; 0 for none.
uint64_t ShownMergeStep = 0;
std::unordered_set<ListEntries::Heading> PendingRemovals;

void RemoveEntries(const std::unordered_set<ListEntries::Heading>& items)
{
    for (ResultList* list : {FoundListBox, HistoryListBox})
        if (list)
            list->Remove(items);
}

} // namespace

bool IsListed(const wxTreeItemId& item)
{
    for (const ResultList* list : {FoundListBox, HistoryListBox})
        if (list && list->Entries().Names(item.GetID()))
            return true;
    return false;
}

void ShowResults(ResultEntries entries)
{
    ShownMergeStep = 0;
    FoundListBox->SetEntries(std::move(entries.entries));
}

void RemoveFromLists(const wxTreeItemId& item)
{
    // Headings in neither list stay out of the pending set, so a batch that meets no listed
    // heading ends without a pass over the lists.
    if (!IsListed(item))
        return;
    if (BatchDepth > 0)
        PendingRemovals.insert(item.GetID());
    else
        RemoveEntries({item.GetID()});
}

ListRemovalBatch::ListRemovalBatch()
{
    ++BatchDepth;
}

ListRemovalBatch::~ListRemovalBatch()
{
    // Batches nest: going from depth 2 to 1 does nothing, and only the step from 1 to 0 removes
    // what was collected.
    if (--BatchDepth > 0 || PendingRemovals.empty())
        return;
    std::unordered_set<ListEntries::Heading> items;
    items.swap(PendingRemovals);
    RemoveEntries(items);
}

void AppendHistoryEntry(const ItemData& record, const wxTreeItemId& czItem)
{
    // The label as it reads now, whole; the list shows it shortened.
    if (HistoryListBox)
        HistoryListBox->AppendUtf8(record.CzLabel.View(), czItem);
}

void ShowMergeConflicts(ResultEntries entries, uint64_t mergeStep)
{
    ShowResults(std::move(entries));
    // Set after ShowResults, which resets it to 0.
    ShownMergeStep = mergeStep;
}

void MergeStepUndone(uint64_t mergeStep)
{
    // 0 stands for no merge and must not match, or it would clear ordinary search results.
    if (mergeStep != 0 && mergeStep == ShownMergeStep)
        ShowResults({});
}

void ClearResultLists()
{
    ShownMergeStep = 0;
    for (ResultList* list : {FoundListBox, HistoryListBox})
        if (list)
            list->Clear();
}
