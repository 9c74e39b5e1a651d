#pragma once

#include "core/StepTarget.h"

#include <wx/treebase.h>

class CzTreeBase;

// The trees as undo steps change them: a heading's handle finds its Czech
// item, and the Czech tree changes the English one with it.
class TreeStepTarget final : public StepTarget
{
public:
    explicit TreeStepTarget(CzTreeBase& tree) : tree(tree) {}

    bool HasHeading(uint32_t handle) const override;
    uint32_t RootHandle() const override;
    void InsertSubtree(uint32_t parent, uint32_t previous, const KeptSubtree& subtree) override;
    void RemoveSubtree(uint32_t handle) override;
    void MoveSubtree(uint32_t handle, uint32_t parent, uint32_t previous) override;
    void SetTexts(uint32_t handle, const HeadingRecord& texts) override;
    void ReorderChildren(uint32_t parent, const std::vector<uint32_t>& order,
                         const std::vector<uint32_t>& enOrder) override;

private:
    wxTreeItemId ItemOf(uint32_t handle) const;

    CzTreeBase& tree;
};
