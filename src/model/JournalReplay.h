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

// The handles of the headings in the order a file lists them, for a journal
// that starts from the document as saved now; nothing when a load of the
// file gives them the same numbers.
std::vector<uint32_t> HandleOrderOfSave();
// Numbers the headings as a load does, in file order after the root: for a
// document that has no undo history to keep the old numbers for.
void NumberAsLoaded();
