// The steps that change the structure of the thesaurus, applied to both trees.

#include "core/ReferenceList.h"
#include "core/ShortenedText.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

#include <wx/log.h>

// DeleteChildsRecursive and RemoveSubtree call this only for an item without children. The English
// item goes first: its id comes from the record, which is destroyed with the Czech item.
void CzTreeBase::DeleteHeading(const wxTreeItemId& item)
{
    EnTree->Delete(Record(item)->EnId);
    Delete(item);
    CurrentDocument->SetModified(true);
}

void CzTreeBase::DeleteChildsRecursive(const wxTreeItemId& item)
{
    // Children before their parent, and the English item before the Czech
    // one, whose record it points at. An explicit stack keeps deep subtrees
    // from exhausting the call stack.
    struct Frame
    {
        wxTreeItemId Item;
        std::vector<wxTreeItemId> Children;
        size_t Next = 0;
    };
    // With children A (holding A1) and B under item, the frames go item, then A; A1 is deleted,
    // A's frame is popped and A goes, then B. The item itself stays.
    std::vector<Frame> frames;
    frames.push_back({item, ChildrenOf(*this, item)});
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (top.Next == top.Children.size())
        {
            frames.pop_back();
            if (frames.empty())
                break;
            // Back in the parent's frame: the child just emptied goes now.
            Frame& parent = frames.back();
            // Next still points at the child whose frame was popped, as the descent did not
            // advance it.
            const wxTreeItemId child = parent.Children[parent.Next++];
            if (ItemHasChildren(child))
                wxLogWarning(_("Cannot delete %s"), GetItemText(child));
            else
                DeleteHeading(child);
            continue;
        }
        const wxTreeItemId child = top.Children[top.Next];
        if (ItemHasChildren(child))
        {
            // May move the frames in memory, so top must not be used after it; the next round
            // takes it anew.
            frames.push_back({child, ChildrenOf(*this, child)});
            continue;
        }
        ++top.Next;
        DeleteHeading(child);
    }
}

// Sorts item and every heading below it that has children: the child items in both trees and the
// lines of the four reference lists. With a step given, what changed is added to it for undo;
// without one nothing is recorded.
void CzTreeBase::SortRecursive(const wxTreeItemId& item, UndoStep* step)
{
    const FileEncoding encoding = CurrentDocument->FileFormat.Encoding;
    auto sort = [&](const wxTreeItemId& parent) {
        ItemData* record = Record(parent);
        // A full copy, since SortLines works on the record's own lists and the comparison below
        // needs the old texts.
        const HeadingRecord textsBefore = *record;
        std::vector<uint32_t> orderBefore;
        std::vector<uint32_t> enOrderBefore;
        if (step)
        {
            orderBefore = ChildHandles(parent);
            enOrderBefore = EnChildHandles(parent);
        }
        SortChildren(parent);
        EnTree->SortChildren(record->EnId);
        SortLines(record->CzSee, encoding);
        SortLines(record->CzAlso, encoding);
        SortLines(record->EnSee, encoding);
        SortLines(record->EnAlso, encoding);
        if (!step)
            return;
        // Only real changes are kept, so a heading already in order adds nothing to the step.
        if (!SameTexts(textsBefore, *record))
            step->Changes.push_back(RecordChange{record->Handle, textsBefore, *record});
        std::vector<uint32_t> orderAfter = ChildHandles(parent);
        std::vector<uint32_t> enOrderAfter = EnChildHandles(parent);
        if (orderAfter != orderBefore || enOrderAfter != enOrderBefore)
            step->Changes.push_back(OrderChange{record->Handle, std::move(orderBefore), std::move(orderAfter),
                                                std::move(enOrderBefore), std::move(enOrderAfter)});
    };
    sort(item);
    // The walk looks at a heading's children only after visiting it: they
    // are then in their new order.
    WalkPreOrder(*this, item, [&](const wxTreeItemId& child, int) {
        if (ItemHasChildren(child))
            sort(child);
        return true;
    });
}

// The item itself is not expanded, only what lies below it, in both trees.
void CzTreeBase::ExpandChildsRecursive(const wxTreeItemId& item)
{
    WalkPreOrder(*this, item, [&](const wxTreeItemId& child, int) {
        Expand(child);
        EnTree->Expand(Record(child)->EnId);
        return true;
    });
}

// Puts the record in both trees right after previous, or as the first child when previous is null.
// The Czech tree owns the record from then on. Handles and Labels are left to the caller:
// InsertSubtree updates both, MoveSubtree only the handle.
wxTreeItemId CzTreeBase::PlaceHeading(const wxTreeItemId& parent, const wxTreeItemId& previous, ItemData* record)
{
    const wxTreeItemId enParent = Record(parent)->EnId;
    const wxString czLabel = ShortenedText(record->CzLabel.View());
    const wxString enLabel = ShortenedText(record->EnLabel.View());
    if (previous.IsOk())
    {
        InsertItem(parent, previous, czLabel, -1, -1, record);
        EnTree->AttachRecord(EnTree->InsertItem(enParent, Record(previous)->EnId, enLabel), record);
    }
    else
    {
        PrependItem(parent, czLabel, -1, -1, record);
        EnTree->AttachRecord(EnTree->PrependItem(enParent, enLabel), record);
    }
    return record->CzId();
}

wxTreeItemId CzTreeBase::AppendHeading(const wxTreeItemId& parent, ItemData* record)
{
    AppendItem(parent, ShortenedText(record->CzLabel.View()), -1, -1, record);
    EnTree->AttachRecord(EnTree->AppendItem(Record(parent)->EnId, ShortenedText(record->EnLabel.View())), record);
    return record->CzId();
}

void CzTreeBase::SetTexts(const wxTreeItemId& item, const HeadingRecord& texts)
{
    ItemData* record = Record(item);
    // The index finds its entry by the label's hash, so the record leaves it while it still has
    // the old labels and returns with the new ones.
    Labels.Remove(*record);
    // Assigns the texts alone: EnId and Handle belong to ItemData and stay.
    static_cast<HeadingRecord&>(*record) = texts;
    Labels.Add(*record);
    SetItemText(item, ShortenedText(record->CzLabel.View()));
    EnTree->SetItemText(record->EnId, ShortenedText(record->EnLabel.View()));
}

// Changes the record and the index only; the item's text in the tree stays as it is.
void CzTreeBase::SetLabel(ItemData& record, bool czech, const wxString& label)
{
    Labels.Remove(record);
    (czech ? record.CzLabel : record.EnLabel) = label;
    Labels.Add(record);
}

// Lists the subtree with parents before children, item at depth 0. For an item with children A
// (holding A1) and B the depths are 0, 1, 2, 1, from which InsertSubtree rebuilds the shape.
KeptSubtree CzTreeBase::KeepSubtree(const wxTreeItemId& item) const
{
    KeptSubtree kept;
    kept.push_back({HandleOf(item), 0, *Record(item)});
    WalkPreOrder(*this, item, [&](const wxTreeItemId& child, int depth) {
        const ItemData* record = Record(child);
        kept.push_back({record->Handle, depth, *record});
        return true;
    });
    return kept;
}

wxTreeItemId CzTreeBase::InsertSubtree(const wxTreeItemId& parent, const wxTreeItemId& previous,
                                       const KeptSubtree& subtree)
{
    // The item last placed at each depth: the parent of the next heading
    // one level deeper.
    std::vector<wxTreeItemId> lastAtDepth;
    for (const KeptHeading& heading : subtree)
    {
        auto* record = new ItemData;
        static_cast<HeadingRecord&>(*record) = heading.Record;
        record->Handle = heading.Handle;
        const auto depth = static_cast<size_t>(heading.Depth);
        const wxTreeItemId item =
            depth == 0 ? PlaceHeading(parent, previous, record) : AppendHeading(lastAtDepth[depth - 1], record);
        // The kept handle now names the new item, so undo steps that refer to the heading find it
        // again.
        Handles.Set(record->Handle, item);
        Labels.Add(*record);
        // Drops the deeper entries of the branch just finished. After depths 0, 1, 2 a heading at
        // depth 1 cuts the list to two entries and replaces the second, so its children go under
        // it.
        lastAtDepth.resize(depth + 1);
        lastAtDepth[depth] = item;
    }
    return lastAtDepth.empty() ? wxTreeItemId() : lastAtDepth.front();
}

void CzTreeBase::RemoveSubtree(const wxTreeItemId& item)
{
    if (FastDelete)
        ClearResultLists();
    const ListRemovalBatch listUpkeep;
    DeleteChildsRecursive(item);
    if (ItemHasChildren(item))
        wxLogWarning(_("Cannot delete %s: has children"), GetItemText(item));
    else
        DeleteHeading(item);
}

std::vector<uint32_t> CzTreeBase::ChildHandles(const wxTreeItemId& item) const
{
    std::vector<uint32_t> handles;
    for (const wxTreeItemId& child : ChildrenOf(*this, item))
        handles.push_back(HandleOf(child));
    return handles;
}

std::vector<uint32_t> CzTreeBase::EnChildHandles(const wxTreeItemId& item) const
{
    std::vector<uint32_t> handles;
    for (const wxTreeItemId& child : ChildrenOf(*EnTree, Record(item)->EnId))
        handles.push_back(EnTree->Record(child)->Handle);
    return handles;
}

void CzTreeBase::ReorderChildren(const wxTreeItemId& item, const std::vector<uint32_t>& order,
                                 const std::vector<uint32_t>& enOrder)
{
    const auto sort = [this](wxTreeCtrl& tree, const wxTreeItemId& parent, const std::vector<uint32_t>& ranks) {
        // Filled anew for each tree, whose orders may differ: order {7, 3} gives handle 7 rank 0
        // and handle 3 rank 1.
        childRanks.clear();
        for (size_t i = 0; i < ranks.size(); ++i)
            childRanks[ranks[i]] = i;
        tree.SortChildren(parent);
    };
    sort(*this, item, order);
    sort(*EnTree, Record(item)->EnId, enOrder);
    childRanks.clear();
}

// Moves by copying: new items are made for the whole subtree, then the old ones are deleted. The
// copies keep their handles, and the label index stores handles, so it is not updated here. The
// parent must lie outside the subtree, or it would be deleted with it.
wxTreeItemId CzTreeBase::MoveSubtree(const wxTreeItemId& item, const wxTreeItemId& parent,
                                     const wxTreeItemId& previous)
{
    ItemData* old = Record(item);
    auto* copy = new ItemData(*old);
    const wxTreeItemId moved = PlaceHeading(parent, previous, copy);
    Handles.Set(copy->Handle, moved);

    ClearResultLists();
    CopyChildsRecursive(item, moved);

    // Read before Delete(item), which destroys old.
    const wxTreeItemId oldEnItem = old->EnId;
    Delete(item); // destroys the old records
    EnTree->Delete(oldEnItem);
    return moved;
}

void CzTreeBase::MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target)
{
    MoveSubtree(source, GetItemParent(target), target);
}

void CzTreeBase::CopyChildsRecursive(const wxTreeItemId& oldParent, const wxTreeItemId& newParent)
{
    // Each pair's children are appended in order, so the pairs may be worked
    // off in any order; a stack keeps deep subtrees off the call stack.
    std::vector<std::pair<wxTreeItemId, wxTreeItemId>> pending{{oldParent, newParent}};
    while (!pending.empty())
    {
        const auto [oldItem, newItem] = pending.back();
        pending.pop_back();
        for (const wxTreeItemId& child : ChildrenOf(*this, oldItem))
        {
            auto* copy = new ItemData(*Record(child));
            Handles.Set(copy->Handle, AppendHeading(newItem, copy));
            if (ItemHasChildren(child))
                pending.emplace_back(child, copy->CzId());
        }
    }
}
