#include "search/ResultsFrame.h"

// Placeholder until the dead-link check lands.
void ResultsFrameClass::OnFindInconsistencies() {}
