#include "model/DocumentMerge.h"

#include "core/HeadingLists.h"
#include "core/ThesaurusMerge.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ItemData.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"
#include "model/TreeStepTarget.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cstdint>

namespace
{

uint32_t HandleOf(const wxTreeItemId& item)
{
    return CzTree->HandleOf(item);
}

// Does one change to the trees and keeps it in the step, which then holds
// exactly what was done; false when it cannot be done.
bool Do(UndoStep& step, UndoChange change)
{
    TreeStepTarget trees(*CzTree);
    if (!ApplyChange(change, false, trees))
        return false;
    step.Changes.push_back(std::move(change));
    return true;
}

} // namespace

std::optional<AppliedMerge> ApplyMerge(const TreeHeadings& mine, const MergedThesaurus& merged,
                                       const wxString& stepName)
{
    const wxTreeItemId root = CzTree->GetRootItem();
    const uint32_t rootHandle = HandleOf(root);
    const HeadingList& result = merged.Headings;
    const HeadingLists mineChildren = ChildrenOf(mine.List);

    UndoStep step;
    step.Name = stepName;
    step.UndoFocus = step.RedoFocus = rootHandle;
    // Moving a subtree gives its headings new items and records: MINE's
    // headings are followed by their handles.
    std::vector<uint32_t> mineHandles(mine.List.size());
    for (size_t m = 0; m < mine.List.size(); ++m)
        mineHandles[m] = HandleOf(mine.Items[m]);
    std::vector<uint32_t> handles(result.size());
    std::vector<bool> placed(mine.List.size(), false);
    // Each MINE heading's index in the merge; -1 for one the merge dropped.
    std::vector<int32_t> resultOf(mine.List.size(), -1);
    for (size_t i = 0; i < result.size(); ++i)
        if (merged.FromMine[i] >= 0)
            resultOf[static_cast<size_t>(merged.FromMine[i])] = static_cast<int32_t>(i);
    // Per MINE parent slot, the first of its children that may still stand
    // where MINE had it.
    std::vector<size_t> cursor(mineChildren.Start.begin(), mineChildren.Start.end() - 1);
    // Per merged parent slot, the child placed last.
    std::vector<uint32_t> lastPlaced(result.size() + 1, 0);
    bool done = true;
    {
        const FrozenTrees frozen;
        // In file order, each heading goes after the sibling placed before
        // it. Under a parent the children then stand as: those placed, then
        // MINE's that are not placed yet, in MINE's order; a heading that
        // comes next there, passing those that will go (dropped, or moved
        // under another parent later), already stands where it belongs.
        for (size_t i = 0; i < result.size() && done; ++i)
        {
            const int32_t parent = result[i].Parent;
            const uint32_t parentHandle = parent < 0 ? rootHandle : handles[static_cast<size_t>(parent)];
            const uint32_t previous = lastPlaced[static_cast<size_t>(parent + 1)];
            const int32_t fromMine = merged.FromMine[i];
            const HeadingRecord& texts = *result[i].Record;
            if (fromMine < 0)
            {
                const uint32_t handle = CzTree->Handles.Add(wxTreeItemId());
                done = Do(step, PlaceChange{parentHandle, previous, {{handle, 0, texts}}, true});
                handles[i] = handle;
            }
            else
            {
                const auto m = static_cast<size_t>(fromMine);
                const uint32_t handle = mineHandles[m];
                const wxTreeItemId item = CzTree->Handles.Item(handle);
                if (!item.IsOk())
                {
                    done = false; // MINE is not what the trees hold
                    break;
                }
                // The parent's slot in MINE, when the parent is MINE's.
                const int32_t parentInMine = parent < 0 ? -1 : merged.FromMine[static_cast<size_t>(parent)];
                bool inPlace = false;
                if (parent < 0 || parentInMine >= 0)
                {
                    const auto slot = static_cast<size_t>(parentInMine + 1);
                    size_t& next = cursor[slot];
                    for (; next < mineChildren.Start[slot + 1]; ++next)
                    {
                        const uint32_t child = mineChildren.Flat[next];
                        const int32_t to = resultOf[child];
                        if (!placed[child] && to >= 0 && result[static_cast<size_t>(to)].Parent == parent)
                            break;
                    }
                    inPlace = next < mineChildren.Start[slot + 1] && mineChildren.Flat[next] == m;
                }
                if (!inPlace)
                    done = Do(step, MoveChange{handle, HandleOf(CzTree->GetItemParent(item)),
                                               HandleOf(CzTree->GetPrevSibling(item)), parentHandle, previous});
                if (const HeadingRecord& before = *CzTree->Record(CzTree->Handles.Item(handle));
                    done && !SameTexts(before, texts))
                    done = Do(step, RecordChange{handle, before, texts});
                placed[m] = true;
                handles[i] = handle;
            }
            lastPlaced[static_cast<size_t>(parent + 1)] = handles[i];
        }
        // What is not placed was dropped by the merge. Such a heading never
        // moved, and nothing placed stands below it: whole subtrees go.
        const ListRemovalBatch removals;
        for (size_t m = 0; m < mine.List.size() && done; ++m)
        {
            const int32_t parent = mine.List[m].Parent;
            if (placed[m] || (parent >= 0 && !placed[static_cast<size_t>(parent)]))
                continue;
            const wxTreeItemId item = CzTree->Handles.Item(mineHandles[m]);
            done = item.IsOk() && Do(step, PlaceChange{HandleOf(CzTree->GetItemParent(item)),
                                                       HandleOf(CzTree->GetPrevSibling(item)),
                                                       CzTree->KeepSubtree(item), false});
        }
        // A merge goes in whole or not at all: what was done is taken back.
        if (!done)
        {
            TreeStepTarget trees(*CzTree);
            ApplyStep(step, true, trees);
        }
    }
    if (!done)
    {
        wxLogError(_("The merge could not be applied to the document, which is left as it was."));
        return std::nullopt;
    }

    AppliedMerge applied;
    applied.Items.resize(result.size());
    for (size_t i = 0; i < result.size(); ++i)
        applied.Items[i] = CzTree->Handles.Item(handles[i]);
    if (step.Changes.empty())
        return applied;
    static uint64_t merges = 0;
    step.Merge = applied.Step = ++merges;
    SynchronizeTrees(root);
    CurrentDocument->SetModified(true);
    RecordStep(std::move(step));
    return applied;
}
