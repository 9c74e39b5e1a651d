#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class CzTreeClass;

// The Czech item of the one heading whose Czech (czech true) or English label
// matches text as a wildcard pattern; null when none or several do, and for
// an empty text. The root never counts.
wxTreeItemId LinkToCzId(CzTreeClass* tree, const wxString& text, bool czech);

// Why a label cannot be stored, or an empty text when it can.
wxString LabelProblem(const wxString& label);
