// Applying undo steps, on a small target that notes what it is asked: the
// order of the changes each way, and a step done whole or not at all.

#include "core/StepTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// Headings as parents by handle, with their Czech labels; every call noted.
class NotingTarget : public StepTarget
{
public:
    // Every target starts from the same three headings, so a second, untouched instance can serve
    // as the expected state after a step is undone or taken back.
    NotingTarget()
    {
        // 1 is the root; 2 and 3 are its children.
        parents = {{1, 0}, {2, 1}, {3, 1}};
        labels = {{1, "/"}, {2, "two"}, {3, "three"}};
    }

    bool HasHeading(uint32_t handle) const override { return parents.count(handle) > 0; }
    uint32_t RootHandle() const override { return 1; }
    // The subtree is a flat list with parents before children, and nesting is given by Depth
    // alone. The list must not be empty, its first entry must have depth 0, and an entry may go at
    // most one level deeper than the one before it. The previous sibling is only noted, as the
    // maps hold no sibling order.
    void InsertSubtree(uint32_t parent, uint32_t previous, const KeptSubtree& subtree) override
    {
        Note("insert", subtree.front().Handle, parent, previous);
        std::vector<uint32_t> lastAtDepth;
        for (const KeptHeading& heading : subtree)
        {
            const auto depth = static_cast<size_t>(heading.Depth);
            // lastAtDepth holds the latest heading at each level. With 4 at depth 0 and 5 at depth
            // 1, inserted under 2, heading 4 gets parent 2 and 5 gets lastAtDepth[0], which is 4.
            parents[heading.Handle] = depth == 0 ? parent : lastAtDepth[depth - 1];
            labels[heading.Handle] = heading.Record.CzLabel.View();
            // Shrinking drops deeper levels left from an earlier branch, so a later entry cannot
            // hang under them.
            lastAtDepth.resize(depth + 1);
            lastAtDepth[depth] = heading.Handle;
        }
    }
    void RemoveSubtree(uint32_t handle) override
    {
        Note("remove", handle);
        for (auto it = parents.begin(); it != parents.end();)
            if (Below(it->first, handle))
            {
                labels.erase(it->first);
                it = parents.erase(it);
            }
            else
                ++it;
    }
    void MoveSubtree(uint32_t handle, uint32_t parent, uint32_t previous) override
    {
        Note("move", handle, parent, previous);
        // Only the moved heading's own link changes; its descendants point to it by handle and
        // come along.
        parents[handle] = parent;
    }
    void SetTexts(uint32_t handle, const HeadingRecord& texts) override
    {
        Note("texts", handle);
        labels[handle] = texts.CzLabel.View();
    }
    // Only the parent and the first handle of the order are noted, with 0 standing for an empty
    // order; nothing in the maps changes.
    void ReorderChildren(uint32_t parent, const std::vector<uint32_t>& order, const std::vector<uint32_t>&) override
    {
        Note("order", parent, order.empty() ? 0 : order.front());
    }

    // Parent 0 means none and belongs to the root alone.
    std::map<uint32_t, uint32_t> parents;
    std::map<uint32_t, std::string> labels;
    std::vector<std::string> calls;

private:
    // A heading counts as below itself. The walk goes up the parent links and ends at 0, past the
    // root.
    bool Below(uint32_t handle, uint32_t top) const
    {
        for (; handle != 0; handle = parents.at(handle))
            if (handle == top)
                return true;
        return false;
    }
    // Numbers not given are written as 0, so each note has three: "remove 4 0 0".
    void Note(const char* what, uint32_t a, uint32_t b = 0, uint32_t c = 0)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
    }
};

HeadingRecord Labelled(const char* label)
{
    HeadingRecord record;
    record.CzLabel = label;
    return record;
}

UndoStep StepOf(std::vector<UndoChange> changes)
{
    UndoStep step;
    step.Changes = std::move(changes);
    return step;
}

// Relabels 2, puts 4 (with its child 5) under 2, moves 3 under 4 after 5
// and puts 3 first there.
UndoStep EveryKind()
{
    // The order matters: the move needs 4 and 5 in place, and the new order of 4's children needs
    // 3 among them. Each change carries both its old and its new state, so the same step serves
    // for doing and undoing.
    return StepOf({RecordChange{2, Labelled("two"), Labelled("TWO")},
                   PlaceChange{2, 0, {{4, 0, Labelled("four")}, {5, 1, Labelled("five")}}, true},
                   MoveChange{3, 1, 2, 4, 5}, OrderChange{4, {5, 3}, {3, 5}, {5, 3}, {3, 5}}});
}

} // namespace

TEST(ApplyStep, DoesInOrderAndUndoesBackwards)
{
    NotingTarget target;
    const NotingTarget before;
    ASSERT_TRUE(ApplyStep(EveryKind(), false, target));
    // Only the calls show the previous sibling and the child order, as the maps keep neither.
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"texts 2 0 0", "insert 4 2 0", "move 3 4 5", "order 4 3 0"}));
    EXPECT_EQ(target.parents.at(3), 4u);
    EXPECT_EQ(target.labels.at(2), "TWO");

    // Cleared so that the next comparison sees the calls of the undo alone.
    target.calls.clear();
    ASSERT_TRUE(ApplyStep(EveryKind(), true, target));
    // The move back before taking out 4, which held 3 by then.
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"order 4 5 0", "move 3 1 2", "remove 4 0 0", "texts 2 0 0"}));
    EXPECT_EQ(target.parents, before.parents);
    EXPECT_EQ(target.labels, before.labels);
}

TEST(ApplyStep, AChangeThatDoesNotFitTakesBackTheOnesBeforeIt)
{
    struct Case
    {
        const char* Name;
        UndoStep Step;
        bool Undo;
        std::vector<std::string> Calls;
    };
    // The change that does not fit leaves no note itself. In the first case the move of 9 is
    // refused after two calls, which are then reversed, the later one first.
    const Case cases[] = {
        {"doing: the move names a heading not there",
         StepOf({RecordChange{2, Labelled("two"), Labelled("TWO")},
                 PlaceChange{2, 0, {{4, 0, Labelled("four")}}, true}, MoveChange{9, 1, 0, 2, 0}}),
         false,
         {"texts 2 0 0", "insert 4 2 0", "remove 4 0 0", "texts 2 0 0"}},
        // Undone backwards: the relabel goes first, then 6 is not there to
        // take out, and the relabel is done again.
        {"undoing: the heading to take out is not there",
         StepOf({PlaceChange{2, 0, {{6, 0, Labelled("six")}}, true},
                 RecordChange{3, Labelled("THREE"), Labelled("three")}}),
         true,
         {"texts 3 0 0", "texts 3 0 0"}},
    };
    for (const Case& c : cases)
    {
        NotingTarget target;
        const NotingTarget before;
        EXPECT_FALSE(ApplyStep(c.Step, c.Undo, target)) << c.Name;
        EXPECT_EQ(target.calls, c.Calls) << c.Name;
        EXPECT_EQ(target.parents, before.parents) << c.Name;
        // This holds because the label each relabel returns to is the one the fixture starts with:
        // "two" for 2 and "three" for 3.
        EXPECT_EQ(target.labels, before.labels) << c.Name;
    }
}

TEST(ApplyStep, ChangesThatNameWrongHeadingsAreRefusedUntouched)
{
    const KeptSubtree four = {{4, 0, Labelled("four")}};
    const KeptSubtree two = {{2, 0, Labelled("two")}};
    struct Case
    {
        const char* Name;
        // A single change is tried without a step around it, so there is nothing earlier to take
        // back.
        UndoChange Change;
        bool Undo;
        bool Fits;
    };
    // The last flag of a PlaceChange tells an insert from a removal, and undoing swaps the two.
    // That is why the removal of 4, undone, fits although 4 is not there.
    const Case cases[] = {
        {"insert first under the root", PlaceChange{1, 0, four, true}, false, true},
        {"insert after a sibling", PlaceChange{1, 3, four, true}, false, true},
        {"insert after a heading not there", PlaceChange{1, 7, four, true}, false, false},
        {"insert under a heading not there", PlaceChange{7, 0, four, true}, false, false},
        {"insert of a heading already there", PlaceChange{1, 0, two, true}, false, false},
        {"insert of nothing", PlaceChange{1, 0, {}, true}, false, false},
        {"removal undone puts back", PlaceChange{1, 0, four, false}, true, true},
        {"removal of the root", PlaceChange{0, 0, {{1, 0, Labelled("/")}}, false}, false, false},
        {"removal of a heading not there", PlaceChange{1, 0, four, false}, false, false},
        {"texts of no heading", RecordChange{0, {}, Labelled("x")}, false, false},
        {"move under a heading not there", MoveChange{3, 1, 2, 7, 0}, false, false},
        {"move after a heading not there", MoveChange{3, 1, 2, 1, 7}, false, false},
        {"move undone to a place not there", MoveChange{3, 7, 0, 2, 0}, true, false},
        {"move undone", MoveChange{3, 1, 2, 2, 0}, true, true},
        {"order of a heading not there", OrderChange{7, {}, {}, {}, {}}, false, false},
    };
    for (const Case& c : cases)
    {
        // A new target for each case keeps a change that fits from altering the headings the next
        // case is checked against.
        NotingTarget target;
        EXPECT_EQ(ApplyChange(c.Change, c.Undo, target), c.Fits) << c.Name;
        // A change that fits makes exactly one call; a refused one must be turned down before the
        // target is asked to change anything.
        EXPECT_EQ(target.calls.size(), c.Fits ? 1u : 0u) << c.Name;
    }
}
