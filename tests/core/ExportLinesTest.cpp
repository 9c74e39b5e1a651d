// Export lines and the indented tree, as the clipboard and the command line
// receive them.

#include "core/ExportLines.h"
#include "core/ThesaurusFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace
{

// The headings of a thesaurus text, which stand for the headings below a
// starting heading.
ThesaurusHeadings Below(const char* text)
{
    ThesaurusHeadings headings;
    ParseHeadings(SplitFileLines(text), headings);
    return headings;
}

HeadingRecord Record(const char* fields)
{
    return ParseRecord(fields);
}

FieldSelection Fields(const char* chosen)
{
    // Letters as the file's tags: _ a b for the Czech name, See and Also,
    // c d e for the English ones.
    FieldSelection selection;
    for (const char* c = chosen; *c; ++c)
        switch (*c)
        {
            case '_': selection.CzLabel = true; break;
            case 'a': selection.CzSee = true; break;
            case 'b': selection.CzAlso = true; break;
            case 'c': selection.EnLabel = true; break;
            case 'd': selection.EnSee = true; break;
            case 'e': selection.EnAlso = true; break;
            default: ADD_FAILURE() << *c;
        }
    return selection;
}

const char* const ExampleBelow = "^_Cz1^cEn1^aa^ab^bc^ed\n"
                                 "^.^_Cz11^cEn11\n"
                                 "^_Cz2^cEn2\n"
                                 "^.^_Cz21^cEn21\n"
                                 "^.^_Cz22^cEn22\n";

} // namespace

TEST(ExportSubtree, ExampleAsOneText)
{
    const ThesaurusHeadings below = Below(ExampleBelow);
    const HeadingRecord start = Record("_Cz0^cEn0");
    EXPECT_EQ(ExportSubtreeText(start, below.Headings, Fields("_cab"), ExportWords()),
              "Cz0/En0\n"
              "+-- Cz1/En1; See: a,b; Also: c\n"
              "|   \\-- Cz11/En11\n"
              "\\-- Cz2/En2\n"
              "    +-- Cz21/En21\n"
              "    \\-- Cz22/En22\n");
    // The English See Also ticked as well.
    EXPECT_EQ(ExportSubtreeText(start, below.Headings, Fields("_cabe"), ExportWords()),
              "Cz0/En0\n"
              "+-- Cz1/En1; See: a,b; Also: c/d\n"
              "|   \\-- Cz11/En11\n"
              "\\-- Cz2/En2\n"
              "    +-- Cz21/En21\n"
              "    \\-- Cz22/En22\n");
}

// The command line writes a large export piece by piece instead of holding
// it whole; the pieces must join into the same text.
TEST(ExportSubtree, WrittenInPiecesAsOneText)
{
    std::string file;
    for (int i = 0; i < 60000; ++i)
        file += std::string(i % 4 == 0 ? "" : i % 4 == 3 ? "^.^." : "^.") + "^_heading " + std::to_string(i) +
                "^cen " + std::to_string(i) + "^bnext " + std::to_string(i + 1) + "\n";
    const ThesaurusHeadings below = Below(file.c_str());
    const HeadingRecord start = Record("_Cz0^cEn0");
    std::ostringstream written;
    WriteSubtreeExport(written, start, below.Headings, Fields("_cb"), ExportWords());
    EXPECT_GT(written.str().size(), 2 * FlushBytes);
    EXPECT_EQ(written.str(), ExportSubtreeText(start, below.Headings, Fields("_cb"), ExportWords()));
}

TEST(ExportSubtree, DepthLimitsAndBarsAcrossLevels)
{
    const ThesaurusHeadings below = Below("^_A\n"
                                          "^.^_A1\n"
                                          "^.^.^_A11\n"
                                          "^.^.^.^_A111\n"
                                          "^.^_A2\n"
                                          "^_B\n");
    const HeadingRecord start = Record("_S");
    struct Case
    {
        int32_t Depth;
        const char* Expected;
    };
    const Case cases[] = {
        {0,
         "S\n+-- A\n|   +-- A1\n|   |   \\-- A11\n|   |       \\-- A111\n|   \\-- A2\n\\-- B\n"},
        {1, "S\n+-- A\n\\-- B\n"},
        {2, "S\n+-- A\n|   +-- A1\n|   \\-- A2\n\\-- B\n"},
        {4, "S\n+-- A\n|   +-- A1\n|   |   \\-- A11\n|   |       \\-- A111\n|   \\-- A2\n\\-- B\n"},
        {INT32_MAX,
         "S\n+-- A\n|   +-- A1\n|   |   \\-- A11\n|   |       \\-- A111\n|   \\-- A2\n\\-- B\n"},
        {-1, "S\n"},
        {INT32_MIN, "S\n"},
    };
    for (const Case& c : cases)
    {
        FieldSelection selection = Fields("_");
        selection.Depth = c.Depth;
        EXPECT_EQ(ExportSubtreeText(start, below.Headings, selection, ExportWords()), c.Expected) << c.Depth;
    }

    // A heading without children gives its own line only.
    EXPECT_EQ(ExportSubtreeText(Record("_Leaf^cEnLeaf"), HeadingList(), Fields("_c"), ExportWords()),
              "Leaf/EnLeaf\n");
}

TEST(ExportSubtree, EmptyLinesKeepPrefixAndConnector)
{
    // No heading has a See text: every line comes out empty.
    const ThesaurusHeadings below = Below("^_A\n^.^_A1\n^_B\n");
    EXPECT_EQ(ExportSubtreeText(Record("_S"), below.Headings, Fields("a"), ExportWords()),
              "\n+-- \n|   \\-- \n\\-- \n");
}

TEST(ExportLine, PartsByFieldsAndTexts)
{
    struct Case
    {
        const char* Record;
        const char* Fields;
        const char* Expected;
    };
    const Case cases[] = {
        {"_Cz^cEn", "_c", "Cz/En"},
        {"_Cz", "_c", "Cz"}, // empty English label: no "/"
        {"_^cEn", "_c", "/En"},
        {"_Cz^cEn", "c", "En"},
        {"_Cz^cEn", "", ""},
        // See: written when either text exists, whichever box is ticked.
        {"_Cz^dx", "_a", "Cz; See: "},
        {"_Cz^dx", "_ad", "Cz; See: /x"},
        {"_Cz^dx", "_d", "Cz; See: x"},
        {"_Cz^ay", "_d", "Cz; See: "},
        {"_Cz^ay", "_ad", "Cz; See: y"},
        {"_Cz", "_ad", "Cz"},
        {"_Cz^dx", "_", "Cz"},
        {"_Cz^aa^ab^dx^dy", "_ad", "Cz; See: a,b/x,y"},
        // See Also the same way, after See.
        {"_Cz^bc^ed", "_b", "Cz; Also: c"},
        {"_Cz^bc^ed", "_be", "Cz; Also: c/d"},
        {"_Cz^ed", "_b", "Cz; Also: "},
        {"_Cz^as^bc", "ab", "; See: s; Also: c"},
        // Texts as they are: no trimming, quoting or escaping.
        {"_ a;b/c ^c\"q\"^a x, y ", "_ca", " a;b/c /\"q\"; See:  x, y "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportLine(Record(c.Record), Fields(c.Fields), ExportWords()), c.Expected)
            << c.Record << " with " << c.Fields;

    // A trailing line feed gives a trailing comma; the words come from the caller.
    HeadingRecord record = Record("_Cz");
    record.CzSee = "a\n";
    record.EnAlso = "b\nc";
    const ExportWords czech{" Viz: ", " Viz též: "};
    EXPECT_EQ(ExportLine(record, Fields("_ae"), czech), "Cz; Viz: a,; Viz též: b,c");
}

TEST(ReadDepthText, NumberAtTheStart)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},       {"", 0},        {"3", 3},       {"  12", 12},   {"\t7", 7},    {"+3", 3},
        {"-2", -2},     {"3x", 3},      {"1.5", 1},     {"1e3", 1},     {"x3", 0},     {"- 3", 0},
        {"--1", 0},     {"-", 0},       {"007", 7},     {"2147483647", INT32_MAX},
        {"99999999999999999999", INT32_MAX},            {"-99999999999999999999", INT32_MIN},
    };
    for (const auto& [text, depth] : cases)
        EXPECT_EQ(ReadDepthText(text), depth) << '"' << text << '"';
}
