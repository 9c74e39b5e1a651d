#pragma once

#include "core/UndoStep.h"

#include <unordered_map>

class ItemData;

// Records a step just done in the document's history.
void RecordStep(UndoStep step);

// Takes back the last step done, or does the next undone step again; the
// heading it concerns becomes current, and the document is modified unless
// this led back to what was saved.
void UndoLastStep();
void RedoNextStep();

// Collects, as one step, the texts of the headings that a command changes:
// each as it was before the command's first change to it, and as it is at
// the end.
class TextEdits
{
public:
    TextEdits(const wxString& name, uint32_t focus, StepKind kind = StepKind::Other, int panel = 0);
    // Before a change to the record's texts.
    void Touch(const ItemData& record);
    // For the other changes of the command.
    UndoStep& Step() { return step; }
    // Records the step, leaving out texts that ended as they were; nothing
    // when nothing changed. True when a step was recorded.
    bool Finish();

private:
    UndoStep step;
    std::unordered_map<uint32_t, size_t> touched; // handle -> index in step.Changes
};
