/*
 * Gives the shared window pointers their storage, each null until it is assigned.
 */
#include "app/Globals.h"

MainFrameClass* MainFrame = nullptr;
CzTreeClass* CzTree = nullptr;
EnTreeClass* EnTree = nullptr;
ResultsFrameClass* ResultsFrame = nullptr;
wxListBox* FoundListBox = nullptr;
wxListBox* HistoryListBox = nullptr;
