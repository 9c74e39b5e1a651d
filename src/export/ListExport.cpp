#include "search/ResultsFrame.h"

// Placeholder until the list export lands.
void ResultsFrameClass::OnExportList(wxCommandEvent& /*event*/) {}
