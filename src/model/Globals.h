#pragma once

class CzTreeBase;
class EnTreeBase;
class Document;
class wxFrame;
class ResultList;

// Program-wide windows and the document, set as each is created. The
// windows above the model fill them in; the model reads them.
extern wxFrame* MainWindow; // where status texts go
extern Document* CurrentDocument;
extern CzTreeBase* CzTree;
extern EnTreeBase* EnTree;
extern ResultList* FoundListBox;
extern ResultList* HistoryListBox;
