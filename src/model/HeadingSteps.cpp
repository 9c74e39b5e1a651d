// The steps that change the structure of the thesaurus, applied to both trees.

#include "core/ReferenceList.h"
#include "core/ShortenedText.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

#include <wx/log.h>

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
            frames.push_back({child, ChildrenOf(*this, child)});
            continue;
        }
        ++top.Next;
        DeleteHeading(child);
    }
}

void CzTreeBase::SortRecursive(const wxTreeItemId& item)
{
    const FileEncoding encoding = CurrentDocument->FileFormat.Encoding;
    auto sort = [&](const wxTreeItemId& parent) {
        ItemData* record = Record(parent);
        SortChildren(parent);
        EnTree->SortChildren(record->EnId);
        SortLines(record->CzSee, encoding);
        SortLines(record->CzAlso, encoding);
        SortLines(record->EnSee, encoding);
        SortLines(record->EnAlso, encoding);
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

void CzTreeBase::ExpandChildsRecursive(const wxTreeItemId& item)
{
    WalkPreOrder(*this, item, [&](const wxTreeItemId& child, int) {
        Expand(child);
        EnTree->Expand(Record(child)->EnId);
        return true;
    });
}

void CzTreeBase::MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target)
{
    ItemData* old = Record(source);
    auto* copy = new ItemData(*old);
    const wxTreeItemId czItem =
        InsertItem(GetItemParent(target), target, ShortenedText(copy->CzLabel.View()), -1, -1, copy);
    const wxTreeItemId enTarget = Record(target)->EnId;
    const wxTreeItemId enItem = EnTree->InsertItem(EnTree->GetItemParent(enTarget), enTarget,
                                                   ShortenedText(copy->EnLabel.View()), -1, -1, new PItemData(copy));
    copy->CzId = czItem;
    copy->EnId = enItem;

    ClearResultLists();
    CopyChildsRecursive(source, czItem);

    const wxTreeItemId oldEnItem = old->EnId;
    Delete(source); // destroys the old records
    EnTree->Delete(oldEnItem);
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
        const wxTreeItemId enParent = Record(newItem)->EnId;
        for (const wxTreeItemId& child : ChildrenOf(*this, oldItem))
        {
            auto* copy = new ItemData(*Record(child));
            copy->CzId = AppendItem(newItem, ShortenedText(copy->CzLabel.View()), -1, -1, copy);
            copy->EnId = EnTree->AppendItem(enParent, ShortenedText(copy->EnLabel.View()), -1, -1, new PItemData(copy));
            if (!FastDelete)
                ReplaceInLists(child, copy->CzId);
            if (ItemHasChildren(child))
                pending.emplace_back(child, copy->CzId);
        }
    }
}
