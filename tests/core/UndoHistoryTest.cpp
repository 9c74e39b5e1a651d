// The undo history on its own, without windows: which steps join, what the
// memory limit drops, and when the document is at its saved state.

#include "core/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int PanelA = 1;
constexpr int PanelB = 2;

HeadingRecord WithSee(const char* see)
{
    HeadingRecord record;
    record.CzLabel = "Heading";
    record.CzSee = see;
    return record;
}

UndoStep Typing(int panel, uint32_t handle, const char* before, const char* after)
{
    UndoStep step;
    step.Name = "typing";
    step.Kind = StepKind::Typing;
    step.Panel = panel;
    step.Changes.push_back(RecordChange{handle, WithSee(before), WithSee(after)});
    return step;
}

UndoStep Named(const char* name)
{
    UndoStep step;
    step.Name = name;
    step.Changes.push_back(RecordChange{1, WithSee("a"), WithSee("b")});
    return step;
}

// A step holding a text of the given size, so that it weighs about that much.
UndoStep Heavy(const char* name, size_t bytes)
{
    UndoStep step;
    step.Name = name;
    RecordChange change;
    change.Handle = 1;
    change.Before.CzSee = RecordText::FromUtf8(std::string(bytes, 'x'));
    step.Changes.push_back(std::move(change));
    return step;
}

// A small limit, so that a few steps of kilobytes reach it.
constexpr size_t KiB = 1024;
constexpr size_t Limit = 256 * KiB;

const RecordChange& OnlyChange(const UndoStep& step)
{
    EXPECT_EQ(step.Changes.size(), 1u);
    return std::get<RecordChange>(step.Changes.front());
}

} // namespace

TEST(UndoHistory, TypingJoinsOnlyTheSamePanelOfTheSameHeadingWhileOpen)
{
    UndoHistory history;
    history.Add(Typing(PanelA, 7, "", "a"));
    history.Add(Typing(PanelA, 7, "a", "ab"));
    ASSERT_EQ(history.Count(), 1u);
    EXPECT_EQ(OnlyChange(history.NextUndo()).Before.CzSee, "");
    EXPECT_EQ(OnlyChange(history.NextUndo()).After.CzSee, "ab");

    // Another panel, another heading, or typing after the history was closed
    // (another heading became current) each start a step.
    history.Add(Typing(PanelB, 7, "", "c"));
    EXPECT_EQ(history.Count(), 2u);
    history.Add(Typing(PanelB, 8, "", "d"));
    EXPECT_EQ(history.Count(), 3u);
    history.Close();
    history.Add(Typing(PanelB, 8, "d", "de"));
    EXPECT_EQ(history.Count(), 4u);
    EXPECT_EQ(OnlyChange(history.NextUndo()).Before.CzSee, "d");

    // A step of another kind in between ends the joining.
    history.Add(Named("rename"));
    history.Add(Typing(PanelB, 8, "de", "def"));
    EXPECT_EQ(history.Count(), 6u);

    // After an undo, typing starts anew in place of the step undone.
    history.Undone();
    history.Add(Typing(PanelB, 8, "de", "dx"));
    EXPECT_EQ(history.Count(), 6u);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(OnlyChange(history.NextUndo()).Before.CzSee, "de");
    EXPECT_EQ(OnlyChange(history.NextUndo()).After.CzSee, "dx");

    // Nor does typing join what was there when the document was saved.
    history.MarkSaved();
    history.Add(Typing(PanelB, 8, "dx", "dxy"));
    EXPECT_EQ(history.Count(), 7u);
}

TEST(UndoHistory, LabelTypedIntoANewHeadingJoinsItOnce)
{
    UndoHistory history;
    UndoStep created;
    created.Name = "new heading";
    created.Kind = StepKind::NewHeading;
    HeadingRecord empty;
    created.Changes.push_back(PlaceChange{1, 0, {{9, 0, empty}}, true});
    history.Add(std::move(created));

    HeadingRecord named;
    named.CzLabel = "Nový";
    history.Add(UndoStep{"rename", StepKind::Other, 0, 9, 9, {RecordChange{9, empty, named}}});
    ASSERT_EQ(history.Count(), 1u);
    const UndoStep& step = history.NextUndo();
    EXPECT_EQ(step.Name, wxString::FromUTF8("new heading 'Nový'"));
    ASSERT_EQ(step.Changes.size(), 1u);
    EXPECT_EQ(std::get<PlaceChange>(step.Changes.front()).Subtree.front().Record.CzLabel, "Nový");

    // A second rename of it is a step of its own.
    HeadingRecord renamed;
    renamed.CzLabel = "Jiný";
    history.Add(UndoStep{"rename", StepKind::Other, 0, 9, 9, {RecordChange{9, named, renamed}}});
    EXPECT_EQ(history.Count(), 2u);
}

TEST(UndoHistory, NewHeadingIsNotJoinedByTheLabelOfAnotherHeading)
{
    UndoHistory history;
    UndoStep created;
    created.Kind = StepKind::NewHeading;
    created.Name = "new heading";
    created.Changes.push_back(PlaceChange{1, 0, {{9, 0, HeadingRecord()}}, true});
    history.Add(std::move(created));
    history.Add(UndoStep{"rename", StepKind::Other, 0, 4, 4, {RecordChange{4, WithSee("a"), WithSee("b")}}});
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_EQ(history.NextUndo().Name, "rename");
}

TEST(UndoHistory, SavedStateAcrossUndoAndRedo)
{
    UndoHistory history;
    EXPECT_TRUE(history.AtSavedState());
    history.Add(Named("one"));
    EXPECT_FALSE(history.AtSavedState());
    history.Add(Named("two"));
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedState());

    history.Undone();
    EXPECT_FALSE(history.AtSavedState());
    history.Undone();
    EXPECT_FALSE(history.AtSavedState());
    history.Redone();
    history.Redone();
    EXPECT_TRUE(history.AtSavedState());

    // Saved with a step undone: redoing it leaves the saved state.
    history.Undone();
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedState());
    history.Redone();
    EXPECT_FALSE(history.AtSavedState());
    history.Undone();
    EXPECT_TRUE(history.AtSavedState());

    // A new step in place of the undone one: the saved state is now behind,
    // and still reachable.
    history.Add(Named("three"));
    EXPECT_FALSE(history.AtSavedState());
    history.Undone();
    EXPECT_TRUE(history.AtSavedState());
}

TEST(UndoHistory, SavedStatePastANewStepNeverComesBack)
{
    UndoHistory history;
    history.Add(Named("one"));
    history.Add(Named("two"));
    history.MarkSaved();
    history.Undone();
    history.Undone();
    // "two" and "one" are gone for good with the file's state.
    history.Add(Named("other"));
    EXPECT_FALSE(history.AtSavedState());
    history.Undone();
    EXPECT_FALSE(history.AtSavedState());
    history.Redone();
    EXPECT_FALSE(history.AtSavedState());

    // Until the next save, or until the history starts anew.
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedState());
    history.Clear();
    EXPECT_TRUE(history.AtSavedState());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, MemoryLimitDropsTheOldestStepsButKeepsTheLast)
{
    UndoHistory history(Limit);
    history.Add(Heavy("a", 100 * KiB));
    history.Add(Heavy("b", 100 * KiB));
    EXPECT_EQ(history.Count(), 2u);
    history.Add(Heavy("c", 100 * KiB));
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_LE(history.HeldBytes(), Limit);
    EXPECT_EQ(history.NextUndo().Name, "c");
    history.Undone();
    EXPECT_EQ(history.NextUndo().Name, "b");
    history.Undone();
    EXPECT_FALSE(history.CanUndo());
    // The loaded state went with "a": however far back, never the saved one.
    EXPECT_FALSE(history.AtSavedState());
    history.Redone();
    history.Redone();
    EXPECT_FALSE(history.CanRedo());

    // A step beyond the limit by itself still stays, alone.
    history.Add(Heavy("huge", Limit + KiB));
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.NextUndo().Name, "huge");
    EXPECT_GT(history.HeldBytes(), Limit);
    // What is dropped no longer counts.
    history.Add(Named("small"));
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_LT(history.HeldBytes(), KiB);
}

TEST(UndoHistory, DroppingKeepsARedoableSavedStateInPlace)
{
    UndoHistory history(Limit);
    history.Add(Heavy("a", 100 * KiB));
    history.Add(Heavy("b", 100 * KiB));
    history.MarkSaved();
    history.Add(Heavy("c", 100 * KiB)); // drops "a"
    ASSERT_EQ(history.Count(), 2u);
    EXPECT_FALSE(history.AtSavedState());
    history.Undone();
    EXPECT_TRUE(history.AtSavedState());
}
