/*
 * Checks how a text is cut to a number of characters with one ellipsis put after what is kept, how
 * a flag tells whether that happened, and how a text of several lines is cut line by line.
 */
#include "core/ShortenedText.h"

#include <gtest/gtest.h>

namespace
{
// One character in three UTF-8 bytes. It comes on top of the limit: "abcd" at a limit of 3 keeps
// three characters and gains this one.
const std::string Dots = "\xE2\x80\xA6";
}

TEST(ShortenedText, CountsCharactersNotBytes)
{
    struct Case
    {
        std::string Text;
        size_t Max;
        std::string Shown;
    };
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc" + Dots},
        // Three two-byte characters fit into three characters, not six bytes.
        {"\xC5\xBE\xC5\xBE\xC5\xBE", 3, "\xC5\xBE\xC5\xBE\xC5\xBE"},
        {"\xC5\xBE\xC5\xBE\xC5\xBE", 2, "\xC5\xBE\xC5\xBE" + Dots},
        {"a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC" + Dots},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenedText(c.Text, c.Max).utf8_string(), c.Shown) << c.Text << " " << c.Max;
}

TEST(ShortenedText, TellsWhetherItShortened)
{
    // A text that ends in an ellipsis of its own is shown whole.
    bool shortened = true;
    EXPECT_EQ(ShortenedText("ab" + Dots, shortened, 3).utf8_string(), "ab" + Dots);
    EXPECT_FALSE(shortened);
    EXPECT_EQ(ShortenedText("abcd", shortened, 3).utf8_string(), "abc" + Dots);
    EXPECT_TRUE(shortened);
}

TEST(ShortenedLines, ShortensEachLongLineAndKeepsLineBreaks)
{
    bool shortened = true;
    EXPECT_EQ(ShortenedLines("ab\ncd", shortened, 2).utf8_string(), "ab\ncd");
    EXPECT_FALSE(shortened);
    // The breaks \r\n, \r and \n each end a line and do not count towards its length: "de" has
    // just two characters and stays whole.
    EXPECT_EQ(ShortenedLines("abc\r\nde\rfghi\n", shortened, 2).utf8_string(),
              "ab" + Dots + "\r\nde\rfg" + Dots + "\n");
    EXPECT_TRUE(shortened);
}
