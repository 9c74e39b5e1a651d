#include "model/JournalReplay.h"

#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"
#include "model/UndoStepCoding.h"

#include <wx/intl.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace
{

struct JournalStep
{
    UndoStep Step;
    StepDirection Direction;
};

// A heading a journal brings back has a number below the document's count
// plus every heading the journal keeps: a larger one is damage.
bool HandlesInRange(const std::vector<JournalStep>& steps)
{
    size_t limit = CzTree->Handles.Count();
    for (const JournalStep& entry : steps)
        for (const UndoChange& change : entry.Step.Changes)
            if (const auto* place = std::get_if<PlaceChange>(&change))
                limit += place->Subtree.size();
    for (const JournalStep& entry : steps)
        for (const UndoChange& change : entry.Step.Changes)
            if (const auto* place = std::get_if<PlaceChange>(&change))
                for (const KeptHeading& heading : place->Subtree)
                    if (heading.Handle >= limit)
                        return false;
    return true;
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

bool ReplayJournal(const std::vector<std::string>& entries, wxString& problem)
{
    // Saved after headings came, went or moved: the file's headings are
    // numbered as they were in the editor that saved it.
    size_t first = 0;
    if (!entries.empty())
        if (const std::optional<std::vector<uint32_t>> order = DecodeHandleOrder(entries.front()))
        {
            if (!Renumber(*order))
            {
                problem = wxString::Format(_("edit %zu does not fit the file"), size_t{1});
                return false;
            }
            first = 1;
        }
    std::vector<JournalStep> steps;
    steps.reserve(entries.size());
    for (size_t e = first; e < entries.size(); ++e)
    {
        const std::string& entry = entries[e];
        StepDirection direction{};
        std::optional<UndoStep> step = DecodeStep(entry, direction);
        if (!step)
        {
            problem = wxString::Format(_("edit %zu cannot be read"), e + 1);
            return false;
        }
        steps.push_back({std::move(*step), direction});
    }
    if (!HandlesInRange(steps))
    {
        problem = _("it names headings that were never made");
        return false;
    }
    CzTree->Freeze();
    EnTree->Freeze();
    bool applied = true;
    for (size_t i = 0; i < steps.size() && applied; ++i)
    {
        applied = ApplyStep(steps[i].Step, steps[i].Direction == StepDirection::Undo);
        if (!applied)
            problem = wxString::Format(_("edit %zu does not fit the file"), first + i + 1);
    }
    CzTree->Thaw();
    EnTree->Thaw();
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
