// Three-way merge of thesauri: pairing across versions, each field and the
// structure merged on their own, and every kind of conflict.

#include "core/HeadingWriter.h"
#include "core/ThesaurusMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Returns the whole parse result, not just the headings, because DoubtAbout needs it to count the
// lines that are no headings.
ThesaurusHeadings Parse(const std::string& text)
{
    ThesaurusHeadings headings;
    ParseHeadings(std::string_view(text), headings);
    return headings;
}

// The merged file's text with LF line ends, and its conflict lines.
struct Result
{
    // Holds the written text after each "\r\n" is reduced to "\n", so that the expected texts can
    // be plain literals.
    std::string Text;
    std::vector<std::string> Conflicts;
};

// Parses the three versions, merges them, and writes the outcome as a file would be written. The
// checks on conflicts sit here, so every test that merges through this helper also proves that
// each conflict names a heading of the merged result, carries that heading's label, and comes in
// heading order.
Result Merge(const std::string& base, const std::string& mine, const std::string& theirs)
{
    const ThesaurusHeadings b = Parse(base), m = Parse(mine), t = Parse(theirs);
    const MergedThesaurus merged = MergeThesauri(b.Headings, m.Headings, t.Headings);
    std::string text;
    EXPECT_TRUE(WriteThesaurusText(merged.Headings, FileTextFormat(), text));
    Result result;
    // Leaves out a "\r" only when "\n" follows it, so "^_A\r\n^_B" becomes "^_A\n^_B". A lone "\r"
    // would stay and make the comparison fail.
    for (size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 2, "\r\n") != 0)
            result.Text += text[i];
    // Starts at the lowest index and is compared with "greater or equal", so several conflicts may
    // belong to one heading.
    size_t previous = 0;
    for (const MergeConflict& conflict : merged.Conflicts)
    {
        EXPECT_LT(conflict.Heading, merged.Headings.size());
        // The label is the one the merged heading ends up with. When A becomes A1 in MINE and A2
        // in THEIRS, the conflict is listed under A1.
        EXPECT_EQ(merged.Headings[conflict.Heading].Record->CzLabel.View(), conflict.Label);
        EXPECT_GE(conflict.Heading, previous) << "conflicts in the order of the headings";
        previous = conflict.Heading;
        // The line number in the text is the heading's index plus one, as each heading takes one
        // line. Index 2 is reported as "m.kzv:3:".
        result.Conflicts.push_back(ConflictLine("m.kzv", conflict));
    }
    return result;
}

struct Case
{
    // Shown in the trace of a failed check, so it should tell the case apart from the others in
    // its table.
    const char* Name;
    std::string Base, Mine, Theirs, Merged;
    // Left out by the cases that must merge without any conflict. The empty default still takes
    // part in the comparison, so an unexpected conflict fails the case.
    std::vector<std::string> Conflicts = {};
};

// Both comparisons go on after a failure, so a wrong merge shows its text and its conflicts
// together.
void Check(const Case& c)
{
    SCOPED_TRACE(c.Name);
    const Result result = Merge(c.Base, c.Mine, c.Theirs);
    EXPECT_EQ(result.Text, c.Merged);
    EXPECT_EQ(result.Conflicts, c.Conflicts);
}

// Duplicate labels, nesting, references: what one side's edits act on.
const std::string Sample = "^_Animals^cAnimals\n"
                           "^.^_Dogs^aHounds^cDogs\n"
                           "^.^.^_Other\n"
                           "^.^_Cats^cCats\n"
                           "^.^.^_Other\n"
                           "^_Plants^bAnimals^cPlants\n"
                           "^.^_Trees\n"
                           "^_Stones\n";

} // namespace

// When only one side differs from the base, or both differ in the same way, there is nothing to
// weigh up: the result must be that side to the letter, without conflicts.
TEST(ThesaurusMerge, OneSideAloneGivesThatSideExactly)
{
    // The second text changes much at once: Dogs becomes Psi behind Cats, Trees goes to the top
    // level, Birds is new and Stones is gone. The last one adds another Other under Animals ahead
    // of the two nested ones, so pairing labels merely by their order in the file would mix them
    // up.
    const std::vector<std::pair<const char*, std::string>> sides = {
        {"unchanged", Sample},
        {"renamed, moved, deleted, added, reordered, references edited",
         "^_Animals^cAnimals\n"
         "^.^_Birds\n"
         "^.^_Cats^cCats\n"
         "^.^.^_Other^cMore\n"
         "^.^_Psi^aHounds^cDogs\n"
         "^.^.^_Other\n"
         "^_Plants^bAnimals^bTrees^cPlants\n"
         "^_Trees\n"},
        {"everything deleted", ""},
        {"a second duplicate and a heading without a name",
         "^_Animals^cAnimals\n"
         "^.^_Other\n"
         "^.^_Dogs^aHounds^cDogs\n"
         "^.^.^_Other\n"
         "^.^_Cats^cCats\n"
         "^.^.^cNameless\n"
         "^.^.^_Other\n"
         "^_Plants^bAnimals^cPlants\n"
         "^.^_Trees\n"
         "^_Stones\n"},
    };
    for (const auto& [name, side] : sides)
    {
        SCOPED_TRACE(name);
        // The side is tried as MINE, as THEIRS and as both, since the merge prefers MINE in a
        // conflict and must not do so here.
        for (const Result& result : {Merge(Sample, side, Sample), Merge(Sample, Sample, side), Merge(Sample, side, side)})
        {
            EXPECT_EQ(result.Text, side);
            // The message is built only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(result.Conflicts.empty()) << result.Conflicts.front();
        }
    }
    // No common ancestor: an empty base and one side empty too.
    EXPECT_EQ(Merge("", Sample, "").Text, Sample);
    // With an empty base every heading counts as added by the one side that has it.
    EXPECT_EQ(Merge("", "", Sample).Text, Sample);
}

// Before anything merges, headings must be paired across the versions. A renamed in both languages
// to Z is still known by its reference X, so the Y added by THEIRS lands on Z. Duplicates pair by
// parent and content before order: when MINE keeps only X with label 2, it is the second X of the
// base that lives on, and it takes the label 2t from THEIRS.
TEST(ThesaurusMerge, ChangesOfBothSidesMergeWithoutConflict)
{
    // Reference lists merge line by line. From X, Y, Z, MINE drops Y and adds W in front, and
    // THEIRS drops Z and adds V. Both removals hold, MINE gives the order, and THEIRS' addition
    // follows: W, X, V. Siblings work alike: with MINE's order C, A, B and a D that THEIRS put
    // behind B, the result is C, A, B, D, because an added heading stays behind the neighbour it
    // was put after.
    const Case cases[] = {
        {"edits in different subtrees",
         "^_A\n^.^_A1\n^_B\n",
         "^_A\n^.^_A1^cEn A1\n^_B\n",
         "^_A\n^.^_A1\n^_B\n^.^_B1\n",
         "^_A\n^.^_A1^cEn A1\n^_B\n^.^_B1\n"},
        {"different fields of one heading",
         "^_A^aX^cEn\n",
         "^_A^aX^cEnglish\n",
         "^_A^aX^bY^cEn\n",
         "^_A^aX^bY^cEnglish\n"},
        {"a rename on one side, an edit on the other",
         "^_A^cEn\n^.^_A1\n",
         "^_Renamed^cEn\n^.^_A1\n",
         "^_A^aSee^cEn\n^.^_A1\n",
         "^_Renamed^aSee^cEn\n^.^_A1\n"},
        {"renamed in both languages, known by its references",
         "^_A^aX^cEn A\n^_B\n",
         "^_Z^aX^cEn Z\n^_B\n",
         "^_A^aX^aY^cEn A\n^_B\n",
         "^_Z^aX^aY^cEn Z\n^_B\n"},
        {"reference lines added and removed on both sides, MINE's order, then THEIRS' additions",
         "^_A^aX^aY^aZ^eE1\n",
         "^_A^aW^aX^aZ^eE1^eE2\n",
         "^_A^aX^aY^aV^eE3\n",
         "^_A^aW^aX^aV^eE2^eE3\n"},
        {"the same line added on both sides is one line",
         "^_A^aX\n",
         "^_A^aX^aN\n",
         "^_A^aN^aX\n",
         "^_A^aX^aN\n"},
        {"a move on one side, edits inside the moved subtree on the other",
         "^_A\n^.^_A1\n^.^.^_A11\n^_B\n",
         "^_A\n^_B\n^.^_A1\n^.^.^_A11\n",
         "^_A\n^.^_A1\n^.^.^_A11^cEn\n^.^.^_A12\n^_B\n",
         "^_A\n^_B\n^.^_A1\n^.^.^_A11^cEn\n^.^.^_A12\n"},
        {"added at the same place on both sides: MINE's first",
         "^_A\n^_C\n",
         "^_A\n^_M1\n^_M2\n^_C\n",
         "^_A\n^_T1\n^_T2\n^_C\n",
         "^_A\n^_M1\n^_M2\n^_T1\n^_T2\n^_C\n"},
        {"added at the start on both sides",
         "^_C\n",
         "^_M\n^_C\n",
         "^_T\n^_C\n",
         "^_M\n^_T\n^_C\n"},
        {"the same heading added on both sides is one heading",
         "^_A\n",
         "^_A\n^.^_N^cEn\n^.^.^_N1\n",
         "^_A\n^.^_N^cEn\n^.^.^_N2\n",
         "^_A\n^.^_N^cEn\n^.^.^_N1\n^.^.^_N2\n"},
        {"a subtree deleted on one side, untouched on the other",
         "^_A\n^.^_A1\n^.^.^_A11\n^_B\n",
         "^_B\n",
         "^_A\n^.^_A1\n^.^.^_A11\n^_B^cEn\n",
         "^_B^cEn\n"},
        {"deleted on both sides",
         "^_A\n^_B\n",
         "^_B\n",
         "^_B^cEn\n",
         "^_B^cEn\n"},
        {"siblings reordered on one side, one added on the other",
         "^_A\n^_B\n^_C\n",
         "^_C\n^_A\n^_B\n",
         "^_A\n^_B\n^_D\n^_C\n",
         "^_C\n^_A\n^_B\n^_D\n"},
        {"siblings reordered by THEIRS, added at the same place by both",
         "^_A\n^_B\n^_C\n",
         "^_A\n^_M\n^_B\n^_C\n",
         "^_C\n^_A\n^_T\n^_B\n",
         "^_C\n^_A\n^_M\n^_T\n^_B\n"},
        {"the same change on both sides",
         "^_A\n^.^_A1\n^_B\n",
         "^_B\n^.^_A1^cEn\n",
         "^_B\n^.^_A1^cEn\n",
         "^_B\n^.^_A1^cEn\n"},
        {"duplicate labels under different parents pair by place",
         "^_A\n^.^_X^cone\n^_B\n^.^_X^ctwo\n",
         "^_A\n^.^_X^cone\n^_B\n^.^_X^ctwo 2\n",
         "^_A\n^.^_X^cone 1\n^_B\n^.^_X^ctwo\n",
         "^_A\n^.^_X^cone 1\n^_B\n^.^_X^ctwo 2\n"},
        {"duplicate labels under one parent pair in order",
         "^_X^c1\n^_X^c2\n",
         "^_X^c1\n^_X^c2m\n",
         "^_X^c1t\n^_X^c2\n",
         "^_X^c1t\n^_X^c2m\n"},
        {"a duplicate whose parent moved keeps to its parent",
         "^_A\n^.^_Other^c1\n^_B\n^.^_Other^c2\n^_C\n",
         "^_A\n^.^_Other^c1\n^_C\n^.^_B\n^.^.^_Other^c2\n",
         "^_A\n^.^_Other^c1\n^_B\n^.^_Other^c2t\n^_C\n",
         "^_A\n^.^_Other^c1\n^_C\n^.^_B\n^.^.^_Other^c2t\n"},
        {"duplicates whose parents both moved and swapped keep to their parents",
         "^_A\n^.^_Other^c1\n^_B\n^.^_Other^c2\n^_C\n",
         "^_C\n^.^_B\n^.^.^_Other^c2\n^.^_A\n^.^.^_Other^c1\n",
         "^_A\n^.^_Other^c1t\n^_B\n^.^_Other^c2\n^_C\n",
         "^_C\n^.^_B\n^.^.^_Other^c2\n^.^_A\n^.^.^_Other^c1t\n"},
        {"two siblings renamed in both languages, each known by its references",
         "^_A^aX^cEa\n^_B^aY^cEb\n",
         "^_Z^aY^cEz\n^_W^aX^cEw\n",
         "^_A^aX^cEa^dT\n^_B^aY^cEb\n",
         "^_Z^aY^cEz\n^_W^aX^cEw^dT\n"},
        {"of two duplicates, one deleted on one side and the other edited on the other",
         "^_P\n^.^_X^c1\n^.^_X^c2\n",
         "^_P\n^.^_X^c2\n",
         "^_P\n^.^_X^c1\n^.^_X^c2t\n",
         "^_P\n^.^_X^c2t\n"},
        {"deleted on both sides, another added in its place on one",
         "^_A\n^_B\n",
         "^_A\n^_Z\n",
         "^_A\n",
         "^_A\n^_Z\n"},
        {"headings both sides added pair under the same parent first",
         "^_A\n^_B\n",
         "^_A\n^.^_N^cx\n^_B\n^.^_N^cy\n",
         "^_A\n^_B\n^.^_N^cy\n",
         "^_A\n^.^_N^cx\n^_B\n^.^_N^cy\n"},
    };
    // None of these cases lists conflicts, so Check also demands that the merge reports none.
    for (const Case& c : cases)
        Check(c);
}

// A field, place or order changed differently on both sides keeps MINE's version, and THEIRS' is
// told only in the conflict. A deletion against a change is decided the other way: the changed
// heading stays, even if MINE deleted it, so that no edit is lost. Its parents stay with it, while
// untouched neighbours still go. That is how A and A1 survive but A2 does not.
TEST(ThesaurusMerge, ConflictsKeepMinesSideAndSayWhatBothDid)
{
    // Two moves can each be fine alone and form a loop together. In the longer one MINE puts A
    // under B, while THEIRS puts C under A and B under C. Only B returns to its place in MINE, the
    // top level, which is enough to break the loop, so THEIRS' move of C under A still holds.
    // Differently ordered siblings give a single conflict, reported at the first of them, with
    // both orders written out in full.
    const Case cases[] = {
        // Place alone pairs nothing: it cannot tell a rename in both
        // languages from a deletion and an addition, which would take the
        // other side's edits to a heading they were never made on.
        {"renamed in both languages without references, changed below on the other side",
         "^_P\n^.^_A\n^.^_B\n",
         "^_P\n^.^_Q^cQQ\n^.^_B\n",
         "^_P\n^.^_A\n^.^.^_A1\n^.^_B\n",
         "^_P\n^.^_Q^cQQ\n^.^_A\n^.^.^_A1\n^.^_B\n",
         {"m.kzv:3: conflict: A: deleted on one side and changed below it on the other (mine: deleted, theirs: "
          "added A1 below it)"}},
        {"deleted and another added in its place by MINE, changed by THEIRS",
         "^_A\n^_B\n",
         "^_A\n^_Z\n",
         "^_A\n^_B^aR\n",
         "^_A\n^_Z\n^_B^aR\n",
         {"m.kzv:3: conflict: B: deleted on one side and changed on the other (mine: deleted, theirs: See changed)"}},
        {"moved by MINE, deleted by THEIRS",
         "^_A\n^_B\n",
         "^_A\n^.^_B\n",
         "^_A\n",
         "^_A\n^.^_B\n",
         {"m.kzv:2: conflict: B: deleted on one side and changed on the other (mine: moved under A, theirs: deleted)"}},
        {"English label changed on both sides",
         "^_A^cE\n^_B\n",
         "^_A^cE1\n^_B\n",
         "^_A^cE2\n^_B^cBB\n",
         "^_A^cE1\n^_B^cBB\n",
         {"m.kzv:1: conflict: A: English label changed on both sides (mine: E1, theirs: E2)"}},
        {"Czech label changed on both sides",
         "^_A^cE\n",
         "^_A1^cE\n",
         "^_A2^cE\n",
         "^_A1^cE\n",
         {"m.kzv:1: conflict: A1: Czech label changed on both sides (mine: A1, theirs: A2)"}},
        {"moved to different places",
         "^_A\n^_B\n^_C\n",
         "^_A\n^.^_C\n^_B\n",
         "^_A\n^_B\n^.^_C\n",
         "^_A\n^.^_C\n^_B\n",
         {"m.kzv:2: conflict: C: moved to different places (mine: under A, theirs: under B)"}},
        {"deleted by MINE, changed by THEIRS: kept with the change, its parent too",
         "^_A\n^.^_A1\n^.^_A2\n^_B\n",
         "^_B\n",
         "^_A\n^.^_A1^cEn\n^.^_A2\n^_B\n",
         "^_A\n^.^_A1^cEn\n^_B\n",
         {"m.kzv:1: conflict: A: deleted on one side and changed below it on the other (mine: deleted, theirs: "
          "changed A1 below it)",
          "m.kzv:2: conflict: A1: deleted on one side and changed on the other (mine: deleted, theirs: English "
          "label En)"}},
        {"deleted by THEIRS, renamed and moved by MINE",
         "^_A\n^_B\n^.^_B1^cEn\n",
         "^_A\n^.^_New^cEn\n^_B\n",
         "^_A\n",
         "^_A\n^.^_New^cEn\n",
         {"m.kzv:2: conflict: New: deleted on one side and changed on the other (mine: Czech label New; moved "
          "under A, theirs: deleted)"}},
        {"moved into a subtree the other side deleted",
         "^_A\n^.^_A1\n^_B\n",
         "^_B\n",
         "^_A\n^.^_A1\n^.^_B\n",
         "^_A\n^.^_B\n",
         {"m.kzv:1: conflict: A: deleted on one side and changed below it on the other (mine: deleted, theirs: "
          "moved B below it)"}},
        {"added below a heading the other side deleted",
         "^_A\n^.^_A1\n^.^.^_A11\n",
         "^_A\n^.^_A1\n^.^.^_A11\n^.^.^_New\n",
         "",
         "^_A\n^.^_A1\n^.^.^_New\n",
         {"m.kzv:1: conflict: A: deleted on one side and changed below it on the other (mine: added New below "
          "it, theirs: deleted)"}},
        {"added on both sides with different content",
         "^_A\n",
         "^_A\n^_N^aX^cX\n",
         "^_A\n^_N^cY\n",
         "^_A\n^_N^aX^cX\n",
         {"m.kzv:2: conflict: N: added on both sides with different content (mine: ^_N^aX^cX, theirs: ^_N^cY)"}},
        {"added on both sides with different content, nested: the lines as the files hold them",
         "^_A\n^.^_B\n",
         "^_A\n^.^_B\n^.^.^_N^cX\n",
         "^_A\n^.^_B\n^.^.^_N^cY\n",
         "^_A\n^.^_B\n^.^.^_N^cX\n",
         {"m.kzv:3: conflict: N: added on both sides with different content (mine: ^.^.^_N^cX, theirs: ^.^.^_N^cY)"}},
        {"added on both sides at different places",
         "^_A\n^_B\n",
         "^_A\n^.^_N\n^_B\n",
         "^_A\n^_B\n^.^_N\n",
         "^_A\n^.^_N\n^_B\n",
         {"m.kzv:2: conflict: N: added on both sides at different places (mine: under A, theirs: under B)"}},
        {"namesakes added on both sides pair by their English label, as the versions do, not by order",
         "^_A\n",
         "^_A\n^_N^cX\n^_N^cY\n",
         "^_A\n^_N^cY\n",
         "^_A\n^_N^cX\n^_N^cY\n"},
        {"added on both sides under different Czech labels: two headings, though their English label is one",
         "^_A\n",
         "^_A\n^_M^cX\n",
         "^_A\n^_T^cX\n",
         "^_A\n^_M^cX\n^_T^cX\n"},
        {"each moved below the other: a loop, MINE's places",
         "^_A\n^_B\n^_C\n",
         "^_B\n^.^_A\n^_C\n",
         "^_A\n^.^_B\n^_C\n",
         "^_B\n^.^_A\n^_C\n",
         {"m.kzv:1: conflict: B: moves on the two sides hang it below itself (mine: under /, theirs: under A)"}},
        {"a longer loop: the one place that breaks it is MINE's",
         "^_A\n^_B\n^_C\n",
         "^_B\n^.^_A\n^_C\n",
         "^_A\n^.^_C\n^.^.^_B\n",
         "^_B\n^.^_A\n^.^.^_C\n",
         {"m.kzv:1: conflict: B: moves on the two sides hang it below itself (mine: under /, theirs: under C)"}},
        {"siblings reordered differently on both sides",
         "^_A\n^_B\n^_C\n",
         "^_C\n^_A\n^_B\n",
         "^_B\n^_A\n^_C\n",
         "^_C\n^_A\n^_B\n",
         {"m.kzv:1: conflict: C: siblings ordered differently on both sides (mine: C; A; B, theirs: B; A; C)"}},
    };
    // Two cases about additions list no conflicts and must report none. With the namesakes, MINE
    // adds N with X and N with Y, and THEIRS only N with Y. Pairing by order would set X against Y
    // and report a conflict that does not exist.
    for (const Case& c : cases)
        Check(c);
}

// The conflicts are data: each side a list of parts, told in the words
// given, so that the editor can tell them in the user's language.
TEST(ThesaurusMerge, ConflictsAreToldInTheWordsGiven)
{
    // MINE deletes B together with B1 and gives C the label E1. THEIRS adds a reference to B1 and
    // gives C the label E2. The result therefore holds A, B, B1 and C, with a conflict on each of
    // the last three.
    const ThesaurusHeadings base = Parse("^_A\n^_B\n^.^_B1^cEn\n^_C^cE\n"),
                            mine = Parse("^_A\n^_C^cE1\n"),
                            theirs = Parse("^_A\n^_B\n^.^_B1^cEn^bX\n^_C^cE2\n");
    // B1: deleted by MINE with B, changed by THEIRS.
    const MergedThesaurus merged = MergeThesauri(base.Headings, mine.Headings, theirs.Headings);
    // Stops the test here if the count is wrong, as the entries are read by index below.
    ASSERT_EQ(merged.Conflicts.size(), 3u);
    // THEIRS did not touch B itself. It is kept only to hold B1, so its conflict is about a change
    // below it and names B1 as the part that changed.
    const MergeConflict& b = merged.Conflicts[0];
    EXPECT_EQ(b.Kind, ConflictKind::DeletedChangedBelow);
    EXPECT_EQ(b.Label, "B");
    EXPECT_EQ(b.Mine, (ConflictSide{{ConflictPart::Deleted, ""}}));
    EXPECT_EQ(b.Theirs, (ConflictSide{{ConflictPart::ChangedBelow, "B1"}}));
    const MergeConflict& b1 = merged.Conflicts[1];
    EXPECT_EQ(b1.Kind, ConflictKind::DeletedChanged);
    // A changed reference list is told only as changed, so this part has no text, unlike a label,
    // whose new text is given below.
    EXPECT_EQ(b1.Theirs, (ConflictSide{{ConflictPart::Also, ""}}));
    const MergeConflict& c = merged.Conflicts[2];
    EXPECT_EQ(c.Kind, ConflictKind::EnLabel);
    EXPECT_EQ(c.Mine, (ConflictSide{{ConflictPart::Text, "E1"}}));

    // Starts out with the English words. Only the entries set below are replaced, and the others
    // keep their default, as the last check of this test shows.
    ConflictWording words;
    // The places are filled in this order: label, kind of conflict, MINE's side, THEIRS' side.
    words.Line = "%s – %s (moje: %s, jejich: %s)";
    words.Kinds[static_cast<size_t>(ConflictKind::DeletedChangedBelow)] = "smazáno a změněno pod ním";
    // The table of parts begins at Under, so the index of a part is its distance from Under.
    words.Parts[ConflictPart::Deleted - ConflictPart::Under] = "smazáno";
    words.Parts[ConflictPart::ChangedBelow - ConflictPart::Under] = "změněno „%s“ pod ním";
    EXPECT_EQ(ConflictText(b, words), "B – smazáno a změněno pod ním (moje: smazáno, jejich: změněno „B1“ pod ním)");
    // Without words of its own the call uses the English defaults, untouched by the entries
    // changed above.
    EXPECT_EQ(ConflictText(b), "B: deleted on one side and changed below it on the other (mine: deleted, theirs: "
                               "changed B1 below it)");
    // A label holding "%s" is shown as it is.
    MergeConflict odd = c;
    // If filled-in text were searched for places again, the "%s" in this label would swallow the
    // kind of conflict and shift all that follows.
    odd.Label = "50%s";
    // Both parts have an empty name, and the last value tells them apart: false is a parent
    // without a name, shown as "[no name]", and true is the top level, shown as "/". Several parts
    // of one side are joined by "; ".
    odd.Mine = {{ConflictPart::Moved, "", false}, {ConflictPart::Under, "", true}};
    // THEIRS' side still reads E2, as odd is a copy of the conflict on C with only its label and
    // MINE's side replaced.
    EXPECT_EQ(ConflictText(odd, words),
              "50%s – English label changed on both sides (moje: moved under [no name]; under /, jejich: E2)");
}

// Two separate signs raise a doubt: lines that are no headings, and a file that has headings or
// lines but shares no label with the document. Either one is enough.
TEST(ThesaurusMerge, FilesThatLookLikeNoCopyOfTheDocumentAreDoubted)
{
    const ThesaurusHeadings document = Parse("^_A^cEA\n^.^_B\n");
    // Only Czech labels count as common: Y has the English label EA, like A in the document, and
    // the file still has nothing in common. Nesting does not matter, so B under X is enough, and a
    // heading that is too deep is not a foreign line. The log file counts four such lines, the
    // empty one included. In the last case "^xB" and "^." are foreign, but A is still shared.
    const struct
    {
        const char* Name;
        std::string File;
        uint32_t ForeignLines;
        bool NothingInCommon;
    } cases[] = {
        {"a copy", "^_A^cEA\n^_C\n^.^.^.^_too deep\n", 0, false},
        {"one heading in common, nested elsewhere", "^_X\n^.^_B\n", 0, false},
        {"an empty file, as git's base without a common ancestor", "", 0, false},
        {"no label in common", "^_X\n^_Y^cEA\n", 0, true},
        {"a log file", "2026-12-17 10:00 started\nDec 17 error: none\n\nok\n", 4, true},
        {"a copy with a stray line", "^_A\n^xB\n^.\n", 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const ThesaurusHeadings file = Parse(c.File);
        const MergeFileDoubt doubt = DoubtAbout(file, document.Headings);
        EXPECT_EQ(doubt.ForeignLines, c.ForeignLines);
        EXPECT_EQ(doubt.NothingInCommon, c.NothingInCommon);
        // The conversion to bool must agree with the two fields, so a caller can ask for any doubt
        // at once.
        EXPECT_EQ(bool(doubt), c.ForeignLines > 0 || c.NothingInCommon);
    }
    // Nothing is doubted in an empty document: anything may be merged in.
    EXPECT_FALSE(DoubtAbout(Parse("^_X\n"), {}));
}
