#pragma once

#include "core/UndoStep.h"

#include <cstdint>
#include <vector>

// What undo steps are applied to: the document's headings, named by their
// handles; 0 names none. Applying a step checks every heading a change names
// before it asks for the change, so a target is only asked what it can do.
class StepTarget
{
public:
    virtual ~StepTarget() = default;

    virtual bool HasHeading(uint32_t handle) const = 0;
    // The root, which no step takes out.
    virtual uint32_t RootHandle() const = 0;
    // Puts a kept subtree, with its handles, in as the child of parent that
    // follows previous (the first child for 0).
    virtual void InsertSubtree(uint32_t parent, uint32_t previous, const KeptSubtree& subtree) = 0;
    // Takes a heading out with its descendants.
    virtual void RemoveSubtree(uint32_t handle) = 0;
    // Moves a heading with its descendants to where InsertSubtree puts one.
    virtual void MoveSubtree(uint32_t handle, uint32_t parent, uint32_t previous) = 0;
    // Replaces a heading's texts.
    virtual void SetTexts(uint32_t handle, const HeadingRecord& texts) = 0;
    // Puts a heading's children into these orders of their handles, one for
    // each tree.
    virtual void ReorderChildren(uint32_t parent, const std::vector<uint32_t>& order,
                                 const std::vector<uint32_t>& enOrder) = 0;
};
