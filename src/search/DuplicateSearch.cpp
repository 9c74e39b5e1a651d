#include "search/ResultsFrame.h"

// Placeholder until the duplicate check lands.
void ResultsFrameClass::OnFindDuplicates(const FieldSelection& /*selection*/) {}
