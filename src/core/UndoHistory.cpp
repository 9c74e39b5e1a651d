/*
 * Holds done and undone steps in one deque split by the position done, with a parallel deque of
 * byte counts that add up to bytes. Add cuts off the undone tail, joins or appends the step, then
 * trims from the front. Undone and Redone only move the position and close the last step to
 * joining.
 */
#include "core/UndoHistory.h"

#include <wx/intl.h>

namespace
{

RecordChange* OnlyRecordChange(UndoStep& step)
{
    return step.Changes.size() == 1 ? std::get_if<RecordChange>(&step.Changes.front()) : nullptr;
}

// Joins the step into the last one where the rules allow; false otherwise.
bool Join(UndoStep& last, UndoStep& step)
{
    const RecordChange* change = OnlyRecordChange(step);
    if (!change)
        return false;
    if (step.Kind == StepKind::Typing && last.Kind == StepKind::Typing && last.Panel == step.Panel)
    {
        RecordChange* lastChange = OnlyRecordChange(last);
        if (!lastChange || lastChange->Handle != change->Handle)
            return false;
        // The first Before stays, so typing A to B and then B to C becomes one step from A to C.
        lastChange->After = change->After;
        return true;
    }
    if (last.Kind == StepKind::NewHeading && last.Changes.size() == 1)
    {
        auto* place = std::get_if<PlaceChange>(&last.Changes.front());
        if (!place || place->Subtree.size() != 1 || place->Subtree.front().Handle != change->Handle)
            return false;
        place->Subtree.front().Record = change->After;
        last.Name = StepName(_("new heading '%s'"), change->After);
        // As Other, the step takes in no further typing, which then starts a step of its own.
        last.Kind = StepKind::Other;
        return true;
    }
    return false;
}

} // namespace

void UndoHistory::Add(UndoStep step)
{
    while (steps.size() > done)
    {
        bytes -= stepBytes.back();
        steps.pop_back();
        stepBytes.pop_back();
    }
    // With 5 steps at the save and 3 done now, the saved state lay in the tail just cut.
    if (saved && *saved > done)
        saved.reset();
    if (open && !steps.empty() && Join(steps.back(), step))
    {
        bytes -= stepBytes.back();
        stepBytes.back() = steps.back().Bytes();
        bytes += stepBytes.back();
    }
    else
    {
        stepBytes.push_back(step.Bytes());
        bytes += stepBytes.back();
        steps.push_back(std::move(step));
        ++done;
    }
    open = true;
    while (bytes > memoryLimit && steps.size() > 1)
        DropOldest();
}

void UndoHistory::DropOldest()
{
    bytes -= stepBytes.front();
    steps.pop_front();
    stepBytes.pop_front();
    --done;
    if (saved)
    {
        // Position 0 is the state before the oldest step, out of reach once that step goes.
        if (*saved == 0)
            saved.reset();
        else
            --*saved;
    }
}

void UndoHistory::Undone()
{
    --done;
    open = false;
}

void UndoHistory::Redone()
{
    ++done;
    open = false;
}

void UndoHistory::Clear()
{
    steps.clear();
    stepBytes.clear();
    done = 0;
    bytes = 0;
    saved = 0;
    open = false;
}
