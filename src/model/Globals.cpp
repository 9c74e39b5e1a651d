#include "model/Globals.h"

wxFrame* MainWindow = nullptr;
Document* CurrentDocument = nullptr;
CzTreeBase* CzTree = nullptr;
EnTreeBase* EnTree = nullptr;
wxListBox* FoundListBox = nullptr;
wxListBox* HistoryListBox = nullptr;
