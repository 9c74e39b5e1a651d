/*
 * Replays steps of the document's history on the Czech tree and records new ones. Undo and redo
 * share one path: a step is applied whole or refused, and only after success do the history
 * position, the recovery journal, the modified flag and the current heading follow. New steps
 * enter through RecordStep, either directly or from TextEdits, which gathers texts between its
 * construction and Finish.
 */
#include "model/UndoRedo.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeStepTarget.h"
#include "model/TreeSync.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{

void Replay(bool undo)
{
    UndoHistory& history = CurrentDocument->History;
    if (undo ? !history.CanUndo() : !history.CanRedo())
        return;
    // A label being edited is dropped: its end would be a step of its own,
    // recorded while this one is replayed.
    for (wxTreeCtrl* tree : {static_cast<wxTreeCtrl*>(CzTree), static_cast<wxTreeCtrl*>(EnTree)})
        if (tree->GetEditControl())
            tree->EndEditLabel(tree->GetFocusedItem(), true);
    wxBusyCursor busy;
    const UndoStep& step = undo ? history.NextUndo() : history.NextRedo();
    const uint32_t focus = undo ? step.UndoFocus : step.RedoFocus;
    bool applied = false;
    {
        const FrozenTrees frozen;
        TreeStepTarget trees(*CzTree);
        applied = ApplyStep(step, undo, trees);
    }
    if (!applied)
    {
        // The trees are as they were; so stay the history and the journal.
        wxLogError(undo ? _("Cannot undo %s: the headings it changed are no longer as it left them.")
                        : _("Cannot redo %s: the headings it changes are no longer as it found them."),
                   step.Name);
        return;
    }
    if (undo)
        MergeStepUndone(step.Merge);
    if (undo)
        history.Undone();
    else
        history.Redone();
    CurrentDocument->Recovery.Record(step, undo ? StepDirection::Undo : StepDirection::Redo);
    // Asked after the history has moved, so it concerns the new position: with one step done since
    // saving, undoing it leads back to the saved state, the journal is dropped and the document
    // counts as unmodified.
    if (history.AtSavedState())
        CurrentDocument->Recovery.Drop();
    CurrentDocument->SetModified(!history.AtSavedState());
    CurrentDocument->HistoryChanged();
    // Looked up only after the step was applied, since that may have removed or brought back the
    // heading. When the handle names no heading, the root becomes current.
    const wxTreeItemId item = CzTree->Handles.Item(focus);
    SynchronizeTrees(item.IsOk() ? item : CzTree->GetRootItem());
}

} // namespace

void RecordStep(UndoStep step)
{
    // The journal comes first: the next line moves the step's contents into the history.
    CurrentDocument->Recovery.Record(step, StepDirection::Do);
    CurrentDocument->History.Add(std::move(step));
    CurrentDocument->HistoryChanged();
}

void UndoLastStep()
{
    Replay(true);
}

void RedoNextStep()
{
    Replay(false);
}

TextEdits::TextEdits(const wxString& name, uint32_t focus, StepKind kind, int panel)
{
    step.Name = name;
    step.Kind = kind;
    step.Panel = panel;
    step.UndoFocus = focus;
    step.RedoFocus = focus;
}

void TextEdits::Touch(const ItemData& record)
{
    // For a handle met before, emplace changes nothing, so the texts of the first Touch stay as
    // Before.
    if (touched.emplace(record.Handle, step.Changes.size()).second)
        step.Changes.push_back(RecordChange{record.Handle, record, {}});
}

bool TextEdits::Finish()
{
    auto& changes = step.Changes;
    for (auto& change : changes)
        if (auto* texts = std::get_if<RecordChange>(&change))
            if (const ItemData* record = CzTree->Record(CzTree->Handles.Item(texts->Handle)))
                texts->After = *record;
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const UndoChange& change) {
                                     const auto* texts = std::get_if<RecordChange>(&change);
                                     return texts && SameTexts(texts->Before, texts->After);
                                 }),
                  changes.end());
    if (changes.empty())
        return false;
    // The step is moved away and the indexes in touched no longer fit it, so this ends the
    // object's use.
    RecordStep(std::move(step));
    return true;
}
