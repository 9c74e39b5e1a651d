#include "Harness.h"

#include "core/RecordText.h"
#include "model/LabelLookup.h"

using LabelIndexTest = MainWindowTest;

// The index must answer exactly as the walk does, for every kind of text.
TEST_F(LabelIndexTest, AnswersAsTheWalk)
{
    LoadLines("^_Alpha^cOne\n^.^_Beta^cTwo\n^_Twin^cSame\n^.^_Twin^cSame\n^_Gamma^cThree\n");
    LabelIndex czech(CzTree, true);
    LabelIndex english(CzTree, false);
    for (const wxString text : {"Alpha", "Beta", "Twin", "Same", "One", "missing", "", "/", "G*", "*a", "?eta"})
    {
        EXPECT_EQ(czech.Find(text), LinkToCzId(CzTree, text, true)) << text;
        EXPECT_EQ(english.Find(text), LinkToCzId(CzTree, text, false)) << text;
    }
    // Texts announced together are found in one walk, with the same answers.
    LabelIndex announced(CzTree, true);
    for (const wxString text : {"Alpha", "Twin", "missing", "G*"})
        announced.Want(text);
    for (const wxString text : {"Twin", "Alpha", "missing", "G*", "Beta"})
        EXPECT_EQ(announced.Find(text), LinkToCzId(CzTree, text, true)) << text;

    EXPECT_EQ(czech.Find("Beta"), Cz("Beta"));
    EXPECT_FALSE(czech.Find("Twin").IsOk());
    EXPECT_EQ(english.Find("Three"), Cz("Gamma"));
}
