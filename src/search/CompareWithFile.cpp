#include "search/ResultsFrame.h"

// Placeholder until the comparison lands.
void ResultsFrameClass::CompareWithFile() {}
