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
    for (const KeptHeading& heading : change.Subtree)
        bytes += sizeof(KeptHeading) - sizeof(HeadingRecord) + RecordBytes(heading.Record);
    return bytes;
}

size_t ChangeBytes(const MoveChange&)
{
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

void Apply(const RecordChange& change, bool undo)
{
    CzTree->SetTexts(ItemOf(change.Handle), undo ? change.Before : change.After);
}

void Apply(const PlaceChange& change, bool undo)
{
    if (change.Inserts != undo)
        CzTree->InsertSubtree(ItemOf(change.Parent), ItemOf(change.Previous), change.Subtree);
    else
        CzTree->RemoveSubtree(ItemOf(change.Subtree.front().Handle));
}

void Apply(const MoveChange& change, bool undo)
{
    const wxTreeItemId item = ItemOf(change.Handle);
    if (undo)
        CzTree->MoveSubtree(item, ItemOf(change.FromParent), ItemOf(change.FromPrevious));
    else
        CzTree->MoveSubtree(item, ItemOf(change.ToParent), ItemOf(change.ToPrevious));
}

void Apply(const OrderChange& change, bool undo)
{
    CzTree->ReorderChildren(ItemOf(change.Parent), undo ? change.Before : change.After,
                            undo ? change.EnBefore : change.EnAfter);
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

void ApplyStep(const UndoStep& step, bool undo)
{
    auto apply = [undo](const UndoChange& change) { std::visit([undo](const auto& c) { Apply(c, undo); }, change); };
    if (undo)
        for (auto change = step.Changes.rbegin(); change != step.Changes.rend(); ++change)
            apply(*change);
    else
        for (const UndoChange& change : step.Changes)
            apply(change);
}
