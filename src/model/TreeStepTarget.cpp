/*
 * Looks up the handles that undo steps name afresh on each call, since items come and go, and
 * leaves the change itself to the Czech tree.
 */
#include "model/TreeStepTarget.h"

#include "model/TreeClasses.h"

wxTreeItemId TreeStepTarget::ItemOf(uint32_t handle) const
{
    return tree.Handles.Item(handle);
}

bool TreeStepTarget::HasHeading(uint32_t handle) const
{
    return ItemOf(handle).IsOk();
}

uint32_t TreeStepTarget::RootHandle() const
{
    // Gives 0 while the tree has no root.
    return tree.HandleOf(tree.GetRootItem());
}

void TreeStepTarget::InsertSubtree(uint32_t parent, uint32_t previous, const KeptSubtree& subtree)
{
    // A previous that resolves to a null item makes the subtree the parent's first child.
    tree.InsertSubtree(ItemOf(parent), ItemOf(previous), subtree);
}

void TreeStepTarget::RemoveSubtree(uint32_t handle)
{
    tree.RemoveSubtree(ItemOf(handle));
}

void TreeStepTarget::MoveSubtree(uint32_t handle, uint32_t parent, uint32_t previous)
{
    // The heading's new item can be dropped here: its handle leads to it from now on.
    tree.MoveSubtree(ItemOf(handle), ItemOf(parent), ItemOf(previous));
}

void TreeStepTarget::SetTexts(uint32_t handle, const HeadingRecord& texts)
{
    tree.SetTexts(ItemOf(handle), texts);
}

void TreeStepTarget::ReorderChildren(uint32_t parent, const std::vector<uint32_t>& order,
                                     const std::vector<uint32_t>& enOrder)
{
    tree.ReorderChildren(ItemOf(parent), order, enOrder);
}
