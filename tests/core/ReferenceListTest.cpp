/*
 * Runs a table of typed texts through StorableReferenceText and checks the returned text, the
 * moved caret and the flag for dropped carets.
 */
#include "core/ReferenceList.h"

#include <gtest/gtest.h>

TEST(StorableReferenceText, DropsCaretsAndMakesEveryLineBreakALineFeed)
{
    const struct
    {
        const char* Typed;
        long Caret;
        const char* Stored;
        // In "P\r\nQ\rR" the caret at 6 is the end; CR LF shrinks to one character, so it becomes
        // 5.
        long StoredCaret;
        bool Carets;
    } cases[] = {
        {"plain\ntext", 5, "plain\ntext", 5, false},
        {"a^b", 2, "ab", 1, true},
        {"^^x", 3, "x", 1, true},
        {"P\r\nQ\rR", 6, "P\nQ\nR", 5, false},
        {"x^\r\ny", 1, "x\ny", 1, true}, // what follows the caret does not move it
    };
    for (const auto& c : cases)
    {
        // A copy, since the call moves it in place.
        long caret = c.Caret;
        bool carets = false;
        EXPECT_EQ(StorableReferenceText(wxString::FromUTF8(c.Typed), caret, carets), wxString::FromUTF8(c.Stored))
            << c.Typed;
        EXPECT_EQ(caret, c.StoredCaret) << c.Typed;
        EXPECT_EQ(carets, c.Carets) << c.Typed;
    }
}
