#pragma once

#include "model/UndoStep.h"

#include <wx/string.h>

#include <string>
#include <vector>

// Takes the edits of a recovery journal into the document as it was read
// from what they start from: all of them, or, when one cannot be read or
// does not fit the document, none at all (false, with why; the document may
// then hold part of them and is to be read again).
bool ReplayJournal(const std::vector<std::string>& entries, wxString& problem);

// One step that puts every heading of the document in place, for a journal
// of the document that starts from an empty one.
UndoStep WholeDocumentStep();
