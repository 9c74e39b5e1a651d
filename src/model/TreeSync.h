#pragma once

#include <wx/treebase.h>

// Makes the heading of a Czech item current in both trees, the panels, the
// history list and the Undo copy. A null item only reports on the status line.
void SynchronizeTrees(const wxTreeItemId& czItem);

class ItemData;

// Fills the four panels with the record's reference lists and lets them be
// edited or not.
void ShowReferences(const ItemData& record, bool editable);
