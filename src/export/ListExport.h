#pragma once

class ResultList;
class wxWindow;

// Copies the result list to the clipboard: a change report as it reads, any
// other list one export line per entry, with the fields asked for.
void ExportResultList(wxWindow* parent, const ResultList& list, bool changeReport);
