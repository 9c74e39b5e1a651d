#pragma once

class MainFrameClass;
class CzTreeClass;
class EnTreeClass;
class ResultsFrameClass;
class wxListBox;

// Program-wide windows, set as each is created.
extern MainFrameClass* MainFrame;
extern CzTreeClass* CzTree;
extern EnTreeClass* EnTree;
extern ResultsFrameClass* ResultsFrame;
extern wxListBox* FoundListBox;
extern wxListBox* HistoryListBox;

// The program's title; never translated.
inline constexpr const char* ProgramTitle = "KZV Manager 0.5c";
