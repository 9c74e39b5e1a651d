// Dead See Also lines of a heading list.

#include "RecordList.h"

#include "core/DeadLinkCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// "index cz|en: line" per dead link.
std::vector<std::string> Dead(const RecordList& headings)
{
    std::vector<std::string> found;
    // The text goes in unaltered after the colon and one blank, so a dead " river" reads "1 cz:
    // river" with two blanks.
    for (const DeadLink& link : FindDeadLinks(headings.List))
        found.push_back(std::to_string(link.Heading) + (link.English ? " en: " : " cz: ") + std::string(link.Line));
    return found;
}

using Found = std::vector<std::string>;

} // namespace

TEST(FindDeadLinks, EachLanguageAgainstItsOwnLabels)
{
    struct Case
    {
        const char* Note;
        const char* Line; // the record part of the checked heading's line
        Found Expected;
    };
    // Beside the checked heading (index 1) the list holds "river"/"rivers".
    const Case cases[] = {
        {"good lines", "_lake^clakes^briver^blake^erivers^elakes", {}},
        {"a Czech line naming an English label only", "_lake^clakes^brivers", {"1 cz: rivers"}},
        {"an English line naming a Czech label only", "_lake^clakes^eriver", {"1 en: river"}},
        {"blanks count", "_lake^clakes^b river^briver ^e rivers", {"1 cz:  river", "1 cz: river ", "1 en:  rivers"}},
        {"case counts", "_lake^clakes^bRiver^eRivers", {"1 cz: River", "1 en: Rivers"}},
        {"the root is no heading", "_lake^clakes^b/^e/", {"1 cz: /", "1 en: /"}},
        {"See lines are never looked up", "_lake^clakes^anowhere^dnowhere", {}},
        {"Czech lines first, each language in text order", "_lake^clakes^ez^ey^bb^ba^briver^bc",
         {"1 cz: b", "1 cz: a", "1 cz: c", "1 en: z", "1 en: y"}},
    };
    for (const Case& c : cases)
    {
        // The first record takes index 0, so each expected entry starts with 1. The checked
        // heading's own labels count as well: "_lake^clakes^blake" has no dead link.
        const RecordList headings{"_river^crivers", c.Line};
        // Comparing whole vectors pins the order and number of the links as well as their texts.
        EXPECT_EQ(Dead(headings), c.Expected) << c.Note;
    }
}

TEST(FindDeadLinks, HeadingsInListOrderAndEmptyLinesSkipped)
{
    RecordList headings{"_a^ca", "_b^cb^bgone^ea"};
    // Line ends of all three kinds, CR LF, LF and CR, split this text into "b", "lost" and "x"
    // with empty pieces between. "b" is the label of heading 1, so two dead links remain.
    headings.Add(ParseRecord("_c^cc")).CzAlso = "\r\nb\r\n\r\nlost\n\nx\r";
    headings.Add(ParseRecord("_d^cd")).EnAlso = "\n\n";
    EXPECT_EQ(Dead(headings), (Found{"1 cz: gone", "2 cz: lost", "2 cz: x"}));
    EXPECT_TRUE(Dead(RecordList{}).empty());
}

TEST(FindDeadLinks, ALabelThatSeveralHeadingsShareIsNoDeadLink)
{
    // Heading 0 links to "same" and "x", which both headings carry, so neither is reported. Only
    // "other" in heading 1 matches no label, once in each language.
    const RecordList headings{"_same^cx^bsame^ex", "_same^cx^bother^eother"};
    EXPECT_EQ(Dead(headings), (Found{"1 cz: other", "1 en: other"}));
}
