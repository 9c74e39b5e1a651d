/*
 * Applies the changes of an undo step to the Czech tree, forwards or backwards, and estimates the
 * memory a step takes. std::visit picks the Apply or ChangeBytes overload for the kind of change
 * held, so a new kind needs one of each. Each Apply checks the headings it is about to use before
 * it touches the tree, and ApplyStep relies on this when it takes back a partly applied step.
 * Headings are kept as handles and looked up at each use, because a wxTreeItemId does not outlive
 * the removal of its item.
 */
#include "model/UndoStep.h"

#include "core/ShortenedText.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"

namespace
{

// A text's bytes and what keeping it costs besides.
size_t TextBytes(const RecordText& text)
{
    return text.View().size() + 16;
}

size_t RecordBytes(const HeadingRecord& record)
{
    // The 16 bytes per text count even for empty ones: a record without texts comes to
    // sizeof(HeadingRecord) + 96.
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
    // RecordBytes includes sizeof(HeadingRecord), which is part of KeptHeading as well; the
    // subtraction keeps it from counting twice.
    for (const KeptHeading& heading : change.Subtree)
        bytes += sizeof(KeptHeading) - sizeof(HeadingRecord) + RecordBytes(heading.Record);
    return bytes;
}

size_t ChangeBytes(const MoveChange&)
{
    // A move holds nothing beyond its own fields, which Bytes() counts with sizeof(UndoChange).
    return 0;
}

size_t ChangeBytes(const OrderChange& change)
{
    return (change.Before.size() + change.After.size() + change.EnBefore.size() + change.EnAfter.size()) *
           sizeof(uint32_t);
}

wxTreeItemId ItemOf(uint32_t handle)
{
    return CzTree->Handles.Item(handle);
}

// A heading that a change names is there; 0, where allowed, names none.
bool Exists(uint32_t handle, bool noneAllowed = false)
{
    return (noneAllowed && handle == 0) || ItemOf(handle).IsOk();
}

bool Apply(const RecordChange& change, bool undo)
{
    if (!Exists(change.Handle))
        return false;
    CzTree->SetTexts(ItemOf(change.Handle), undo ? change.Before : change.After);
    return true;
}

bool Apply(const PlaceChange& change, bool undo)
{
    if (change.Subtree.empty())
        return false;
    // Doing an insertion and undoing a removal both insert; the other two cases remove. With
    // Inserts true and undo true, for example, the subtree is taken out.
    if (change.Inserts != undo)
    {
        // The subtree's first heading must not be in the tree yet, or its handle would name two
        // headings.
        if (!Exists(change.Parent) || !Exists(change.Previous, true) || Exists(change.Subtree.front().Handle))
            return false;
        CzTree->InsertSubtree(ItemOf(change.Parent), ItemOf(change.Previous), change.Subtree);
    }
    else
    {
        // The root is refused, and the headings below the first one go with it.
        if (!Exists(change.Subtree.front().Handle) || change.Subtree.front().Handle == CzTree->HandleOf(CzTree->GetRootItem()))
            return false;
        CzTree->RemoveSubtree(ItemOf(change.Subtree.front().Handle));
    }
    return true;
}

bool Apply(const MoveChange& change, bool undo)
{
    const uint32_t parent = undo ? change.FromParent : change.ToParent;
    const uint32_t previous = undo ? change.FromPrevious : change.ToPrevious;
    if (!Exists(change.Handle) || !Exists(parent) || !Exists(previous, true))
        return false;
    CzTree->MoveSubtree(ItemOf(change.Handle), ItemOf(parent), ItemOf(previous));
    return true;
}

bool Apply(const OrderChange& change, bool undo)
{
    if (!Exists(change.Parent))
        return false;
    CzTree->ReorderChildren(ItemOf(change.Parent), undo ? change.Before : change.After,
                            undo ? change.EnBefore : change.EnAfter);
    return true;
}

} // namespace

wxString StepName(const wxString& format, const HeadingRecord& record)
{
    constexpr size_t MaxMenuCharacters = 40;
    // The English label stands in when the Czech one is empty.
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

bool ApplyChange(const UndoChange& change, bool undo)
{
    return std::visit([undo](const auto& c) { return Apply(c, undo); }, change);
}

bool ApplyStep(const UndoStep& step, bool undo)
{
    // With three changes, undoing visits 2, 1, 0. If change 1 fails, at i = 1, the inner loop
    // starts with i = 0 and does only change 2 again; the failed change itself left the tree
    // alone.
    const size_t count = step.Changes.size();
    // In the order of application: backwards when undoing.
    auto change = [&](size_t i) -> const UndoChange& { return step.Changes[undo ? count - 1 - i : i]; };
    for (size_t i = 0; i < count; ++i)
        if (!ApplyChange(change(i), undo))
        {
            // What was done is taken back, so that a step is done whole or
            // not at all.
            while (i-- > 0)
                ApplyChange(change(i), !undo);
            return false;
        }
    return true;
}
