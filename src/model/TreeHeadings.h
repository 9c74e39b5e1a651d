#pragma once

#include "core/HeadingList.h"

#include <wx/treebase.h>

#include <vector>

// The headings below a Czech item as the window-free checks and exports take
// them, with the way back from a list index to the heading's Czech item.
struct TreeHeadings
{
    HeadingList List;
    std::vector<wxTreeItemId> Items; // Items[i] is the Czech item of List[i]
};

class CzTreeBase;

// One walk of the Czech tree below start (start itself not included).
TreeHeadings CollectHeadings(const CzTreeBase& tree, const wxTreeItemId& start);
