#pragma once

#include <wx/treebase.h>

// Makes the heading of a Czech item current in both trees, the panels and
// the history list. A null item only reports on the status line.
void SynchronizeTrees(const wxTreeItemId& czItem);

class ItemData;

// Has the windows show the record's reference lists, editable or not, and
// add the heading to the history list or not.
void ShowReferences(const ItemData& record, bool editable, bool toHistory = false);
