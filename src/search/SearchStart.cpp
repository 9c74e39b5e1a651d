// Where a search or a check starts: below the commands that ask it (the
// search and the duplicates), so that their calls point one way.

#include "search/ResultsFrame.h"

#include "core/FieldSelection.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"

wxTreeItemId ResultsFrameClass::SearchStart(const FieldSelection& selection) const
{
    // Without a selected heading "Subtree only" has no subtree: search everything.
    if (selection.SubtreeOnly && CzTree->GetSelection().IsOk())
        return CzTree->GetSelection();
    return CzTree->GetRootItem();
}
