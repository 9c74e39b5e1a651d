#include "model/JournalReplay.h"

#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"
#include "model/UndoStepCoding.h"

#include <wx/intl.h>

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

} // namespace

bool ReplayJournal(const std::vector<std::string>& entries, wxString& problem)
{
    std::vector<JournalStep> steps;
    steps.reserve(entries.size());
    for (const std::string& entry : entries)
    {
        StepDirection direction{};
        std::optional<UndoStep> step = DecodeStep(entry, direction);
        if (!step)
        {
            problem = wxString::Format(_("edit %zu cannot be read"), steps.size() + 1);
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
            problem = wxString::Format(_("edit %zu does not fit the file"), i + 1);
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
