#include "model/JournalReplay.h"

#include "core/UndoStepCoding.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeStepTarget.h"
#include "model/TreeWalk.h"

#include <wx/intl.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace
{

// The headings a step brings back have numbers below the document's count
// plus every heading the journal kept up to it: a larger one is damage.
bool HandlesBelow(const UndoStep& step, size_t limit)
{
    for (const UndoChange& change : step.Changes)
        if (const auto* place = std::get_if<PlaceChange>(&change))
            for (const KeptHeading& heading : place->Subtree)
                if (heading.Handle >= limit)
                    return false;
    return true;
}

size_t KeptHeadings(const UndoStep& step)
{
    size_t count = 0;
    for (const UndoChange& change : step.Changes)
        if (const auto* place = std::get_if<PlaceChange>(&change))
            count += place->Subtree.size();
    return count;
}

// The history follows an undo or redo that the journal holds. The step is
// the history's own, but for one it cannot follow: a step undone before the
// journal started (it starts anew at a save), or one its oldest steps lost
// for memory. Done again, such a step is one done; undone, the history
// starts anew, with nothing to undo, rather than undo something else.
void FollowInHistory(UndoHistory& history, const UndoStep& step, StepDirection direction)
{
    const bool undo = direction == StepDirection::Undo;
    const std::string entry = EncodeStep(step, direction);
    if (undo ? history.CanUndo() && EncodeStep(history.NextUndo(), direction) == entry
             : history.CanRedo() && EncodeStep(history.NextRedo(), direction) == entry)
    {
        if (undo)
            history.Undone();
        else
            history.Redone();
        return;
    }
    if (undo)
    {
        history.Clear();
        history.LoseSavedState();
        return;
    }
    history.Add(step);
    history.Close();
}

// A handle order is refused above this, far above any thesaurus, so that a
// damaged one cannot make the table of handles huge.
constexpr uint32_t MaxOrderedHandle = 1u << 26;

std::vector<wxTreeItemId> HeadingsInFileOrder()
{
    std::vector<wxTreeItemId> items;
    WalkPreOrder(*CzTree, CzTree->GetRootItem(), [&items](const wxTreeItemId& item, int) {
        items.push_back(item);
        return true;
    });
    return items;
}

// Gives the headings, in file order, these handles; false, changing nothing,
// when they are not one distinct handle for each.
bool Renumber(const std::vector<uint32_t>& order)
{
    const std::vector<wxTreeItemId> items = HeadingsInFileOrder();
    const wxTreeItemId root = CzTree->GetRootItem();
    const uint32_t rootHandle = CzTree->HandleOf(root);
    if (items.size() != order.size())
        return false;
    std::vector<uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
        std::any_of(sorted.begin(), sorted.end(),
                    [rootHandle](uint32_t h) { return h == 0 || h == rootHandle || h >= MaxOrderedHandle; }))
        return false;
    CzTree->Handles.Clear();
    CzTree->Handles.Set(rootHandle, root);
    for (size_t i = 0; i < items.size(); ++i)
    {
        CzTree->Record(items[i])->Handle = order[i];
        CzTree->Handles.Set(order[i], items[i]);
    }
    return true;
}

std::vector<uint32_t> LoadOrder(size_t count)
{
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), CzTree->HandleOf(CzTree->GetRootItem()) + 1);
    return order;
}

} // namespace

std::vector<uint32_t> HandleOrderOfSave()
{
    std::vector<uint32_t> order;
    for (const wxTreeItemId& item : HeadingsInFileOrder())
        order.push_back(CzTree->HandleOf(item));
    if (order == LoadOrder(order.size()))
        order.clear();
    return order;
}

void NumberAsLoaded()
{
    Renumber(LoadOrder(HeadingsInFileOrder().size()));
}

JournalEdits ReadJournalEdits(const std::vector<std::string>& entries)
{
    JournalEdits edits;
    size_t first = 0;
    if (!entries.empty())
        if ((edits.HandleOrder = DecodeHandleOrder(entries.front())))
            first = 1;
    edits.Edits.reserve(entries.size() - first);
    for (size_t e = first; e < entries.size(); ++e)
    {
        StepDirection direction{};
        std::optional<UndoStep> step = DecodeStep(entries[e], direction);
        if (!step)
        {
            edits.RestUnreadable = true;
            break;
        }
        edits.Edits.push_back({std::move(*step), direction});
    }
    return edits;
}

size_t ReplayJournal(const JournalEdits& edits, UndoHistory& history, wxString& problem)
{
    // Saved after headings came, went or moved: the file's headings are
    // numbered as they were in the editor that saved it.
    if (edits.HandleOrder && !Renumber(*edits.HandleOrder))
    {
        problem = wxString::Format(_("edit %zu does not fit the file"), size_t{1});
        return 0;
    }
    const FrozenTrees frozen;
    TreeStepTarget trees(*CzTree);
    size_t limit = CzTree->Handles.Count();
    size_t applied = 0;
    for (const JournalEdits::Edit& edit : edits.Edits)
    {
        limit += KeptHeadings(edit.Step);
        if (!HandlesBelow(edit.Step, limit) || !ApplyStep(edit.Step, edit.Direction == StepDirection::Undo, trees))
        {
            problem = wxString::Format(_("edit %zu does not fit the file"), edits.EntriesOf(applied) + 1);
            break;
        }
        if (edit.Direction == StepDirection::Undo || edit.Direction == StepDirection::Redo)
            FollowInHistory(history, edit.Step, edit.Direction);
        else
        {
            if (edit.Direction == StepDirection::DoApart)
                history.Close();
            history.Add(edit.Step);
        }
        ++applied;
    }
    history.Close();
    return applied;
}

UndoStep WholeDocumentStep()
{
    UndoStep step;
    const wxTreeItemId root = CzTree->GetRootItem();
    const uint32_t rootHandle = CzTree->HandleOf(root);
    step.UndoFocus = step.RedoFocus = rootHandle;
    uint32_t previous = 0;
    for (const wxTreeItemId& child : ChildrenOf(*CzTree, root))
    {
        step.Changes.push_back(PlaceChange{rootHandle, previous, CzTree->KeepSubtree(child), true});
        previous = CzTree->HandleOf(child);
    }
    return step;
}
