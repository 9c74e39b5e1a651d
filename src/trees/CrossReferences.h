#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class CzTreeBase;
class TextEdits;

// Removes every line equal to text from the See Also list of the chosen
// language of the item's heading, with the links that answer it, and for a
// Czech link also the English pair. Gives the number of lines removed.
// Each record is given to the edits, if any, before it changes.
int DeleteAlso(CzTreeBase* tree, const wxTreeItemId& item, const wxString& text, bool czech,
               TextEdits* edits = nullptr);

