/*
 * Checks label lookup in two steps: first the wildcard matcher alone, then an index built over the
 * Czech tree, compared with a direct tree search.
 */
#include "Harness.h"

#include "model/ReferenceList.h"
#include "trees/LabelLookup.h"

// A star may match nothing, so "*riv*" accepts "river", while a question mark needs one character,
// so "?iver" rejects "iver".
TEST(MatchesPattern, PlainTextsCompareWholeAndWildcardsMatch)
{
    const struct
    {
        const char* Text;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"river", "river", true}, {"rivers", "river", false}, {"River", "river", false},
        {"", "", true},           {"a", "", false},           {"river", "*riv*", true},
        {"liver", "?iver", true}, {"iver", "?iver", false},   {"x", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.Text, c.Pattern), c.Matches) << c.Text << " / " << c.Pattern;
}

using LabelIndexTest = MainWindowTest;

// The index must answer exactly as the walk does, for every kind of text.
TEST_F(LabelIndexTest, AnswersAsTheWalk)
{
    LoadLines("^_Alpha^cOne\n^.^_Beta^cTwo\n^_Twin^cSame\n^.^_Twin^cSame\n^_Gamma^cThree\n");
    LabelIndex czech(CzTree, true);
    LabelIndex english(CzTree, false);
    // "*a" fits Alpha, Beta and Gamma, "?eta" only Beta.
    for (const wxString& text : {"Alpha", "Beta", "Twin", "Same", "One", "missing", "", "/", "G*", "*a", "?eta"})
    {
        EXPECT_EQ(czech.Find(text), LinkToCzId(CzTree, text, true)) << text;
        EXPECT_EQ(english.Find(text), LinkToCzId(CzTree, text, false)) << text;
    }
    // Fixed answers, since agreement alone would also pass if both lookups failed alike.
    EXPECT_EQ(czech.Find("Beta"), Cz("Beta"));
    // Two headings share this label, so neither is returned.
    EXPECT_FALSE(czech.Find("Twin").IsOk());
    // An English label still yields the Czech tree's item.
    EXPECT_EQ(english.Find("Three"), Cz("Gamma"));
}
