#include "model/TreeClasses.h"

// Placeholder until the subtree export lands.
void CzTreeClass::OnTextExport(wxCommandEvent& /*event*/) {}
