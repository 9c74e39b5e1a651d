#pragma once

#include "core/UndoHistory.h"
#include "core/UndoStepCoding.h"

#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

// A recovery journal's edits, read before any is applied.
struct JournalEdits
{
    struct Edit
    {
        UndoStep Step;
        StepDirection Direction;
    };
    // How the headings of the file were numbered, when the journal says.
    std::optional<std::vector<uint32_t>> HandleOrder;
    // The edits in the order they were made, up to the first entry that
    // cannot be read.
    std::vector<Edit> Edits;
    // Some entry after them cannot be read.
    bool RestUnreadable = false;

    // The journal's entries that the first count edits take.
    size_t EntriesOf(size_t count) const { return (HandleOrder ? 1 : 0) + count; }
};
JournalEdits ReadJournalEdits(const std::vector<std::string>& entries);

// Takes the edits into the document as it was read from what they start
// from, each whole, in turn, up to the first that does not fit it; and gives
// them to the history as the steps they were, so that they can be undone and
// redone. Gives how many were taken, and, when that is not all of them, why
// not; none when the journal's numbering does not fit the document.
size_t ReplayJournal(const JournalEdits& edits, UndoHistory& history, wxString& problem);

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
