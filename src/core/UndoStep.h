#pragma once

#include "core/HeadingRecord.h"

#include <wx/string.h>

#include <cstdint>
#include <variant>
#include <vector>

// What one user action changed in the document, kept so that it can be
// taken back and done again. Headings are named by their handles (see
// HeadingHandles), never by tree items; 0 names none. Every change holds
// only what it changed.

// A heading's texts before and after.
struct RecordChange
{
    uint32_t Handle = 0;
    HeadingRecord Before;
    HeadingRecord After;
};

// A heading of a kept subtree, in pre-order; depth 0 is the subtree's top.
struct KeptHeading
{
    uint32_t Handle = 0;
    int32_t Depth = 0;
    HeadingRecord Record;
};
using KeptSubtree = std::vector<KeptHeading>;

// A subtree put in as the child of Parent that follows Previous (the first
// child for 0), or, the other way round, taken out from there.
struct PlaceChange
{
    uint32_t Parent = 0;
    uint32_t Previous = 0;
    KeptSubtree Subtree;
    bool Inserts = true; // doing the step inserts the subtree, undoing it removes it
};

// A subtree moved from one place to another, each given as for PlaceChange.
struct MoveChange
{
    uint32_t Handle = 0;
    uint32_t FromParent = 0, FromPrevious = 0;
    uint32_t ToParent = 0, ToPrevious = 0;
};

// The order of a heading's children before and after, in each tree: Sort
// orders the English tree by the English labels.
struct OrderChange
{
    uint32_t Parent = 0;
    std::vector<uint32_t> Before;
    std::vector<uint32_t> After;
    std::vector<uint32_t> EnBefore;
    std::vector<uint32_t> EnAfter;
};

using UndoChange = std::variant<RecordChange, PlaceChange, MoveChange, OrderChange>;

// What a step is, for the rules that join steps.
enum class StepKind
{
    Other,
    NewHeading, // its label, typed next, joins it
    Typing,     // more typing in the same panel joins it
};

struct UndoStep
{
    // What the step did, as the menus name it: "delete of 'X'".
    wxString Name;
    StepKind Kind = StepKind::Other;
    // For Typing, the panel typed in.
    int Panel = 0;
    // The heading made current once the step is undone, and once it is done.
    uint32_t UndoFocus = 0;
    uint32_t RedoFocus = 0;
    std::vector<UndoChange> Changes;
    // For a merge, a number of its own, by which the list of its conflicts
    // knows it; 0 for other steps. Not kept in the recovery journal.
    uint64_t Merge = 0;

    // Roughly the memory the step holds.
    size_t Bytes() const;
};

// A step's name from a format with one "%s" for the heading's label (its
// English label when it has no Czech one), shortened for a menu.
wxString StepName(const wxString& format, const HeadingRecord& record);

class StepTarget;

// Applies a step's changes to the target: in order when doing it, backwards
// and each reversed when undoing it. Stops, giving false, at a change that
// names a heading that is not there (or, for one to insert, is), after
// taking back the changes done before it, so that the target is as it was:
// steps read back from disk are checked so.
bool ApplyStep(const UndoStep& step, bool undo, StepTarget& target);
// The same for one change.
bool ApplyChange(const UndoChange& change, bool undo, StepTarget& target);
