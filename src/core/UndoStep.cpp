/*
 * Measures, names and applies undo steps. ApplyStep walks the changes in order, ApplyChange picks
 * the overload of Apply for the kind held, and that overload checks the handles before it makes
 * its one changing call on the target. A change that is refused has therefore altered nothing, and
 * the rollback in ApplyStep relies on this.
 */
#include "core/UndoStep.h"

#include "core/ShortenedText.h"
#include "core/StepTarget.h"

namespace
{

// A text's bytes and what keeping it costs besides.
size_t TextBytes(const RecordText& text)
{
    return text.View().size() + 16;
}

size_t RecordBytes(const HeadingRecord& record)
{
    return sizeof(HeadingRecord) + TextBytes(record.CzLabel) + TextBytes(record.EnLabel) + TextBytes(record.CzSee) +
           TextBytes(record.CzAlso) + TextBytes(record.EnSee) + TextBytes(record.EnAlso);
}

size_t ChangeBytes(const RecordChange& change)
{
    return RecordBytes(change.Before) + RecordBytes(change.After);
}

size_t ChangeBytes(const PlaceChange& change)
{
    size_t bytes = 0;
    // RecordBytes counts the record's own size already, so it is taken off the KeptHeading here
    // and not counted twice.
    for (const KeptHeading& heading : change.Subtree)
        bytes += sizeof(KeptHeading) - sizeof(HeadingRecord) + RecordBytes(heading.Record);
    return bytes;
}

size_t ChangeBytes(const MoveChange&)
{
    // A move holds only handles, which lie inside the UndoChange that UndoStep::Bytes counts.
    return 0;
}

size_t ChangeBytes(const OrderChange& change)
{
    return (change.Before.size() + change.After.size() + change.EnBefore.size() + change.EnAfter.size()) *
           sizeof(uint32_t);
}

// A heading that a change names is there; 0, where allowed, names none.
bool Exists(const StepTarget& target, uint32_t handle, bool noneAllowed = false)
{
    // Without noneAllowed, 0 is refused before the target is asked.
    return (noneAllowed && handle == 0) || (handle != 0 && target.HasHeading(handle));
}

bool Apply(const RecordChange& change, bool undo, StepTarget& target)
{
    if (!Exists(target, change.Handle))
        return false;
    target.SetTexts(change.Handle, undo ? change.Before : change.After);
    return true;
}

bool Apply(const PlaceChange& change, bool undo, StepTarget& target)
{
    if (change.Subtree.empty())
        return false;
    const uint32_t top = change.Subtree.front().Handle;
    // Inserts when doing an insertion or undoing a removal, and removes in the other two cases.
    if (change.Inserts != undo)
    {
        // The top must not be there yet, or its handle would name two headings. Previous may be 0,
        // for a first child, but Parent may not.
        if (!Exists(target, change.Parent) || !Exists(target, change.Previous, true) || Exists(target, top))
            return false;
        target.InsertSubtree(change.Parent, change.Previous, change.Subtree);
    }
    else
    {
        // The root is never removed, even when a step names it.
        if (!Exists(target, top) || top == target.RootHandle())
            return false;
        target.RemoveSubtree(top);
    }
    return true;
}

bool Apply(const MoveChange& change, bool undo, StepTarget& target)
{
    // Undoing uses the From pair as the destination; where the heading is now is not compared with
    // the other pair.
    const uint32_t parent = undo ? change.FromParent : change.ToParent;
    const uint32_t previous = undo ? change.FromPrevious : change.ToPrevious;
    if (!Exists(target, change.Handle) || !Exists(target, parent) || !Exists(target, previous, true))
        return false;
    target.MoveSubtree(change.Handle, parent, previous);
    return true;
}

bool Apply(const OrderChange& change, bool undo, StepTarget& target)
{
    if (!Exists(target, change.Parent))
        return false;
    target.ReorderChildren(change.Parent, undo ? change.Before : change.After, undo ? change.EnBefore : change.EnAfter);
    return true;
}

} // namespace

wxString StepName(const wxString& format, const HeadingRecord& record)
{
    constexpr size_t MaxMenuCharacters = 40;
    const RecordText& label = record.CzLabel.empty() ? record.EnLabel : record.CzLabel;
    return wxString::Format(format, ShortenedText(label.View(), MaxMenuCharacters));
}

size_t UndoStep::Bytes() const
{
    size_t bytes = sizeof(UndoStep) + Name.length() * sizeof(wxChar);
    for (const UndoChange& change : Changes)
        bytes += sizeof(UndoChange) + std::visit([](const auto& c) { return ChangeBytes(c); }, change);
    return bytes;
}

bool ApplyChange(const UndoChange& change, bool undo, StepTarget& target)
{
    return std::visit([undo, &target](const auto& c) { return Apply(c, undo, target); }, change);
}

bool ApplyStep(const UndoStep& step, bool undo, StepTarget& target)
{
    const size_t count = step.Changes.size();
    // In the order of application: backwards when undoing.
    auto change = [&](size_t i) -> const UndoChange& { return step.Changes[undo ? count - 1 - i : i]; };
    // When change i fails, the rollback starts at i - 1, since the failed one did nothing. Undoing
    // three changes visits 2, 1, 0; if 0 is refused, 1 and then 2 are done again.
    for (size_t i = 0; i < count; ++i)
        if (!ApplyChange(change(i), undo, target))
        {
            // What was done is taken back, so that a step is done whole or
            // not at all.
            while (i-- > 0)
                ApplyChange(change(i), !undo, target);
            return false;
        }
    return true;
}
