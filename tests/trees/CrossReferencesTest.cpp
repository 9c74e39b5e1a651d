// Complete "also" and Delete "also": the upkeep of See Also links together
// with their reciprocal and parallel counterparts.

#include "Harness.h"

#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "trees/CrossReferences.h"

class CrossReferences : public MainWindowTest
{
protected:
    // A names B in Czech; B has no lists. X1 and X2 make "X*" ambiguous.
    void LoadWorkedExample(const std::string& aFields = "^bB")
    {
        LoadLines("^_A^cEA" + aFields + "\n"
                  "^_B^cEB\n"
                  "^_C^cEC\n"
                  "^_X1^cEX1\n"
                  "^_X2^cEX2\n");
    }

    void ClearModified() { CurrentDocument->SetModified(false); }
};

TEST_F(CrossReferences, CompleteAddsParallelAndReciprocalLinks)
{
    LoadWorkedExample();
    ASSERT_FALSE(CurrentDocument->IsModified());
    TreeCommand(ID_CompleteAlso, Cz("A"));

    EXPECT_EQ(Status(), "1 parallelized, 2 reciprocated.");
    const ItemData* a = Rec("A");
    const ItemData* b = Rec("B");
    EXPECT_EQ(a->CzAlso, "B");
    EXPECT_EQ(a->EnAlso, "EB");
    EXPECT_EQ(b->CzAlso, "A");
    EXPECT_EQ(b->EnAlso, "EA");
    EXPECT_EQ(a->CzSee + a->EnSee + b->CzSee + b->EnSee, "");
    EXPECT_EQ(Rec("C")->CzAlso + Rec("C")->EnAlso, "");
    // A is shown again with its new lists; adding links is an edit.
    EXPECT_EQ(CzTree->GetSelection(), Cz("A"));
    EXPECT_EQ(frame->EnAlsoPanel->GetValue(), "EB");
    EXPECT_TRUE(CurrentDocument->IsModified());

    // Nothing is missing any more.
    ClearModified();
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "0 parallelized, 0 reciprocated.");
    EXPECT_EQ(a->EnAlso, "EB");
    EXPECT_EQ(b->CzAlso, "A");
    EXPECT_EQ(b->EnAlso, "EA");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(CrossReferences, CompleteAppendsToExistingLines)
{
    // B answers in Czech already; A has an English line of its own.
    LoadLines("^_A^cEA^bB^bC^eOther\n"
              "^_B^cEB^bA^eKeep\n"
              "^_C^cEC\n");
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "2 parallelized, 3 reciprocated.");
    EXPECT_EQ(Rec("A")->EnAlso, "Other\nEB\nEC");
    EXPECT_EQ(Rec("B")->CzAlso, "A");
    EXPECT_EQ(Rec("B")->EnAlso, "Keep\nEA");
    EXPECT_EQ(Rec("C")->CzAlso, "A");
    EXPECT_EQ(Rec("C")->EnAlso, "EA");
}

TEST_F(CrossReferences, CompleteWithSelfLinkAndAmbiguousLine)
{
    LoadWorkedExample("^bA");
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "1 parallelized, 0 reciprocated.");
    EXPECT_EQ(Rec("A")->CzAlso, "A");
    EXPECT_EQ(Rec("A")->EnAlso, "EA");

    // "X*" fits X1 and X2: passed over; "Nowhere" fits nothing.
    LoadWorkedExample("^bX*^bNowhere");
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "0 parallelized, 0 reciprocated.");
    EXPECT_EQ(Rec("A")->CzAlso, "X*\nNowhere");
    EXPECT_EQ(Rec("A")->EnAlso, "");
    for (const char* label : {"X1", "X2"})
        EXPECT_EQ(Rec(label)->CzAlso + Rec(label)->EnAlso, "") << label;
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(CrossReferences, CompleteCountsEachMissingLinkOnce)
{
    // B is named twice; D and E share an English label, so "Same" is added
    // once and names no one heading; F has no English label.
    LoadLines("^_A^cEA^bB^bB^bD^bE^bF\n"
              "^_B^cEB\n"
              "^_D^cSame\n"
              "^_E^cSame\n"
              "^_F\n");
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "3 parallelized, 5 reciprocated.");
    EXPECT_EQ(Rec("A")->EnAlso, "EB\nSame\n");
    EXPECT_EQ(Rec("B")->CzAlso, "A");
    EXPECT_EQ(Rec("B")->EnAlso, "EA");
    for (const char* label : {"D", "E", "F"})
        EXPECT_EQ(Rec(label)->CzAlso + "|" + Rec(label)->EnAlso, "A|") << label;
}

TEST_F(CrossReferences, DeleteAllAfterCompleteRemovesFourLines)
{
    LoadWorkedExample();
    TreeCommand(ID_CompleteAlso, Cz("A"));
    ClearModified();
    SynchronizeTrees(Cz("C"));

    TreeCommand(ID_DeleteAlsoAll, Cz("A"));
    EXPECT_EQ(Status(), "4 deleted.");
    for (const char* label : {"A", "B"})
        EXPECT_EQ(Rec(label)->CzAlso + "|" + Rec(label)->EnAlso, "|") << label;
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(frame->GetTitle().EndsWith(" (modified)"));
    EXPECT_EQ(CzTree->GetSelection(), Cz("A"));
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "");
}

TEST_F(CrossReferences, DeleteLineNamingNoHeading)
{
    LoadWorkedExample("^bNowhere^eEB");
    Rec("B")->EnAlso = "EA";
    TreeCommand(ID_DeleteAlsoAll, Cz("A"));
    EXPECT_EQ(Status(), "1 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "");
    EXPECT_EQ(Rec("A")->EnAlso, "EB");
    EXPECT_EQ(Rec("B")->EnAlso, "EA");
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(CrossReferences, DeleteNothingLeavesModifiedAlone)
{
    LoadWorkedExample("");
    SynchronizeTrees(Cz("C"));
    TreeCommand(ID_DeleteAlsoAll, Cz("A"));
    EXPECT_EQ(Status(), "0 deleted.");
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(CzTree->GetSelection(), Cz("C"));

    // An entry beyond the last line removes nothing.
    LoadWorkedExample("^bB^bC");
    TreeCommand(ID_DeleteAlsoLinkLast, Cz("A"));
    EXPECT_EQ(Status(), "0 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "B\nC");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(CrossReferences, OneLinkGoesWithItsCounterparts)
{
    LoadWorkedExample("^bB^bC^eEB^eEC");
    Rec("B")->CzAlso = "A";
    Rec("B")->EnAlso = "EA";
    Rec("C")->CzAlso = "A";
    Rec("C")->EnAlso = "EA";

    TreeCommand(6063, Cz("A")); // the first line: B
    EXPECT_EQ(Status(), "4 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "C");
    EXPECT_EQ(Rec("A")->EnAlso, "EC");
    EXPECT_EQ(Rec("B")->CzAlso + Rec("B")->EnAlso, "");
    EXPECT_EQ(Rec("C")->CzAlso, "A");
    EXPECT_EQ(Rec("C")->EnAlso, "EA");
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "C");

    // An English removal takes only the English pair.
    EXPECT_EQ(DeleteAlso(CzTree, Cz("A"), "EC", false), 2);
    EXPECT_EQ(Rec("A")->CzAlso, "C");
    EXPECT_EQ(Rec("A")->EnAlso, "");
    EXPECT_EQ(Rec("C")->CzAlso, "A");
    EXPECT_EQ(Rec("C")->EnAlso, "");
    EXPECT_EQ(DeleteAlso(CzTree, wxTreeItemId(), "C", true), 0);
}

TEST_F(CrossReferences, RepeatedLineIsRemovedEverywhere)
{
    LoadWorkedExample("^bB^bC^bB");
    // The entry of the third line removes the first line as well.
    TreeCommand(6065, Cz("A"));
    EXPECT_EQ(Status(), "2 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "C");
}

TEST_F(CrossReferences, RewrittenListsLoseEmptyLines)
{
    LoadWorkedExample();
    Rec("A")->CzAlso = "\nB\r\n\nNowhere\n";
    Rec("A")->EnAlso = "EB\n\nEC\n";
    Rec("B")->CzAlso = "x\n\nA\r\ny\n";
    Rec("B")->EnAlso = "EA\n\nz";
    Rec("C")->CzAlso = "\nq\n";

    TreeCommand(6064, Cz("A")); // "Nowhere" touches no other heading
    EXPECT_EQ(Status(), "1 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "B");
    EXPECT_EQ(Rec("A")->EnAlso, "EB\n\nEC\n"); // the English side is not rewritten
    EXPECT_EQ(Rec("B")->CzAlso, "x\n\nA\r\ny\n");

    TreeCommand(6063, Cz("A")); // "B": both of B's lists are rewritten
    EXPECT_EQ(Status(), "4 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "");
    EXPECT_EQ(Rec("A")->EnAlso, "EC");
    EXPECT_EQ(Rec("B")->CzAlso, "x\ny");
    EXPECT_EQ(Rec("B")->EnAlso, "z");
    EXPECT_EQ(Rec("C")->CzAlso, "\nq\n");
}

TEST_F(CrossReferences, DeleteSelfLinkRemovesBothLanguages)
{
    LoadWorkedExample("^bA^eEA");
    TreeCommand(ID_DeleteAlsoAll, Cz("A"));
    EXPECT_EQ(Status(), "2 deleted.");
    EXPECT_EQ(Rec("A")->CzAlso, "");
    EXPECT_EQ(Rec("A")->EnAlso, "");
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(CrossReferences, LabelsAreTakenAsPatternsWhenLookingForExistingLines)
{
    // B's English label "E*" already fits A's English line "Ebb", so no
    // parallel line is added; the reciprocal lines come as usual.
    LoadLines("^_A^cEA^bB^eEbb\n^_B^cE*\n^_Bb^cEbb\n");
    TreeCommand(ID_CompleteAlso, Cz("A"));
    EXPECT_EQ(Status(), "0 parallelized, 2 reciprocated.");
    EXPECT_EQ(Rec("A")->EnAlso, "Ebb");
    EXPECT_EQ(Rec("B")->CzAlso, "A");
    EXPECT_EQ(Rec("Bb")->EnAlso, "EA");
}
