#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class CzTreeBase;

// Removes every line equal to text from the See Also list of the chosen
// language of the item's heading, with the links that answer it, and for a
// Czech link also the English pair. Gives the number of lines removed.
int DeleteAlso(CzTreeBase* tree, const wxTreeItemId& item, const wxString& text, bool czech);

class LabelIndex;
// The same, with label indexes of the two languages that the caller keeps
// over several calls.
int DeleteAlso(CzTreeBase* tree, const wxTreeItemId& item, const wxString& text, bool czech,
               LabelIndex& czIndex, LabelIndex& enIndex);
