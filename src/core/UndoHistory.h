#pragma once

#include "core/UndoStep.h"

#include <deque>
#include <optional>

// The document's steps in the order they were done, and how many of them
// are done now: the steps after that were undone and can be redone. The
// history holds what the steps changed, at most a memory limit's bytes of
// it; the oldest steps go beyond that, but the last one always stays.
class UndoHistory
{
public:
    static constexpr size_t DefaultMemoryLimit = size_t{256} << 20;

    explicit UndoHistory(size_t memoryLimit = DefaultMemoryLimit) : memoryLimit(memoryLimit) {}

    // A step just done: the steps undone before it can no longer be redone.
    // Typing in the same panel joins the last step while it is open, and so
    // does the label typed into a heading that the last step created.
    void Add(UndoStep step);
    // No step joins the last one any more.
    void Close() { open = false; }
    // A step added now may join the last one.
    bool IsOpen() const { return open; }

    bool CanUndo() const { return done > 0; }
    bool CanRedo() const { return done < steps.size(); }
    const UndoStep& NextUndo() const { return steps[done - 1]; }
    const UndoStep& NextRedo() const { return steps[done]; }
    // Move the position over the step once it has been undone or redone.
    void Undone();
    void Redone();

    // Empties the history; the document as it is counts as saved.
    void Clear();
    // The document as it is now is what its file holds. Typing goes on in a
    // step of its own: joined to the last one it would change what the
    // saved state looks like.
    void MarkSaved()
    {
        saved = done;
        open = false;
    }
    // What was saved can no longer come back by undoing: the steps start
    // from what no file holds.
    void LoseSavedState() { saved.reset(); }
    // True when undoing and redoing led back to what was saved last.
    bool AtSavedState() const { return saved == done; }

    size_t HeldBytes() const { return bytes; }
    size_t Count() const { return steps.size(); }

private:
    void DropOldest();

    size_t memoryLimit;
    std::deque<UndoStep> steps;
    std::deque<size_t> stepBytes;
    size_t done = 0;
    size_t bytes = 0;
    // Steps done at the last save; none when that state cannot come back.
    std::optional<size_t> saved = 0;
    bool open = false;
};
