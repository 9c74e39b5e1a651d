/*
 * Holds the program-wide pointers, each null until something is assigned to it.
 */
#include "model/Globals.h"

wxFrame* MainWindow = nullptr;
Document* CurrentDocument = nullptr;
CzTreeBase* CzTree = nullptr;
EnTreeBase* EnTree = nullptr;
ResultList* FoundListBox = nullptr;
ResultList* HistoryListBox = nullptr;
