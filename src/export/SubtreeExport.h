#pragma once

#include <wx/treebase.h>

class wxWindow;

// Copies the heading of a Czech item and its descendants to the clipboard as
// export lines, with the fields and depth asked for.
void ExportSubtree(wxWindow* parent, const wxTreeItemId& start);
