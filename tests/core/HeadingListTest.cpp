// The heading list that checks, comparison and exports work on.

#include "core/HeadingList.h"
#include "core/ThesaurusFormat.h"

#include <gtest/gtest.h>

namespace
{

struct Placed
{
    std::string Label;
    int32_t Parent;
    int32_t Depth;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::vector<Placed> Shape(const HeadingList& list)
{
    std::vector<Placed> shape;
    for (const HeadingRef& ref : list)
        shape.push_back({std::string(ref.Record->CzLabel.View()), ref.Parent, ref.Depth});
    return shape;
}

void PrintTo(const Placed& p, std::ostream* os)
{
    *os << p.Label << "@" << p.Parent << "/" << p.Depth;
}

} // namespace

TEST(ParseHeadings, NestsAsTheEditorLoadsAndSkipsLinesTooDeep)
{
    const std::string text = "^_A\n"
                             "^.^_A1\n"
                             "^.^.^.^_tooDeep\n"
                             "^.^.^_A11\n"
                             "^_B\n"
                             "^.^_B1\n";
    ThesaurusHeadings file;
    ParseHeadings(SplitFileLines(text), file);
    EXPECT_EQ(Shape(file.Headings), (std::vector<Placed>{
                                        {"A", -1, 1}, {"A1", 0, 2}, {"A11", 1, 3}, {"B", -1, 1}, {"B1", 3, 2}}));
    EXPECT_EQ(file.HeadingLines, (std::vector<uint32_t>{0, 1, 3, 4, 5}));
    EXPECT_EQ(file.SkippedLines, (std::vector<uint32_t>{2}));
    EXPECT_EQ(ParentLabel(file.Headings, 0), "/");
    EXPECT_EQ(ParentLabel(file.Headings, 2), "A1");

    EXPECT_EQ(Shape(SubtreeOf(file.Headings, 0)), (std::vector<Placed>{{"A1", -1, 1}, {"A11", 0, 2}}));
    EXPECT_TRUE(SubtreeOf(file.Headings, 2).empty());
}

// The command line reads a file's lines as it places them, without the
// list of all lines; both ways must place every heading alike.
TEST(ParseHeadings, FromTheTextAsFromItsLines)
{
    const std::string texts[] = {
        "^_A\r\n^.^_A1\r\n^.^.^.^_deep\r\n^.^.^_A11\r\n^_B\r\n",
        "^_A\r^.^_A1\r\r^.^.^_A11\n\r^_B\n^.^.^_deep\r\n^.^_B1",
        "^.^_X\n^_Y\n\n",
        "",
        "\r\n",
    };
    for (const std::string& text : texts)
    {
        ThesaurusHeadings fromLines, fromText;
        ParseHeadings(SplitFileLines(text), fromLines);
        ParseHeadings(std::string_view(text), fromText);
        EXPECT_EQ(Shape(fromText.Headings), Shape(fromLines.Headings)) << text;
        EXPECT_EQ(fromText.HeadingLines, fromLines.HeadingLines) << text;
        EXPECT_EQ(fromText.SkippedLines, fromLines.SkippedLines) << text;
    }
}

TEST(ParseHeadings, FirstLineOneLevelDeepGoesUnderTheRoot)
{
    // A line one level deeper before any heading of its level hangs under
    // that level's parent, one level higher than its prefix says.
    ThesaurusHeadings file;
    ParseHeadings(SplitFileLines("^.^_X\n^_Y\n"), file);
    EXPECT_EQ(Shape(file.Headings), (std::vector<Placed>{{"X", -1, 1}, {"Y", -1, 1}}));
    EXPECT_TRUE(file.SkippedLines.empty());
}
