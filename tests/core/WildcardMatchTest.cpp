/*
 * Checks WildcardMatchUtf8 against a table of UTF-8 texts and patterns, and puts each pair to
 * wxString::Matches as well, so the two can't come to differ on them.
 */
#include "core/RecordText.h"

#include <gtest/gtest.h>
#include <wx/string.h>

TEST(WildcardMatch, PlainTextsCompareWholeAndWildcardsMatch)
{
    // "*ab?" on "abcabd" needs a second try: at the first "ab" the "?" takes "c" and leaves "abd"
    // over.
    const struct
    {
        const char* Text;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"river", "river", true}, {"rivers", "river", false}, {"River", "river", false},
        {"", "", true},           {"a", "", false},           {"river", "*riv*", true},
        {"liver", "?iver", true}, {"iver", "?iver", false},   {"x", "*", true},
        // "?" takes one whole character, also a Czech one of two bytes.
        {"\xC5\x99" "eka", "?eka", true}, {"\xC5\x99" "eka", "??eka", false}, {"a\xC5\x99" "b", "*?b", true},
        {"abcabd", "*ab?", true}, {"abc", "a*c*", true}, {"abc", "a*d", false}, {"", "*", true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WildcardMatchUtf8(c.Text, c.Pattern), c.Matches) << c.Text << " / " << c.Pattern;
        // The same answer as the toolkit's own match.
        EXPECT_EQ(wxString::FromUTF8(c.Text).Matches(wxString::FromUTF8(c.Pattern)), c.Matches) << c.Text;
    }
}
