// The change report between the trees' headings and another file: pairing
// by Czech label, the seven line formats, their order, and where the lines
// of headings missing from the file go.

#include "core/Comparison.h"
#include "core/ThesaurusFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

bool operator==(const ComparisonLine& a, const ComparisonLine& b)
{
    return a.Text == b.Text && a.Heading == b.Heading;
}

void PrintTo(const ComparisonLine& line, std::ostream* out)
{
    *out << "{\"" << line.Text << "\", " << line.Heading << "}";
}

namespace
{

using Report = std::vector<ComparisonLine>;

ThesaurusHeadings Parse(const std::string& text)
{
    ThesaurusHeadings headings;
    ParseHeadings(SplitFileLines(text), headings);
    return headings;
}

// The report of comparing the trees loaded from treeText with otherText.
// Line i of treeText is tree heading i as long as it nests correctly.
Report Compare(const std::string& treeText, const std::string& otherText)
{
    const ThesaurusHeadings tree = Parse(treeText);
    return CompareHeadings(tree.Headings, Parse(otherText)).Lines;
}

} // namespace

TEST(Comparison, UnchangedFileGivesEmptyReport)
{
    const std::string text = "^_A^aS1^aS2^bB^cEn A^dD^eE\n"
                             "^.^_B^cEn B\n"
                             "^.^.^_C\n"
                             "^_\n"
                             "^_D^aS1\n";
    const ThesaurusHeadings tree = Parse(text);
    const ComparisonReport report = CompareHeadings(tree.Headings, Parse(text));
    EXPECT_TRUE(report.Lines.empty());
    EXPECT_TRUE(report.SkippedLines.empty());
    // Fields in another order and line ends of another kind change nothing.
    EXPECT_EQ(Compare(text, "^_A^eE^dD^cEn A^bB^aS1^aS2\r^.^_B^cEn B\r^.^.^_C\r\r^_D^aS1"), Report{});
}

TEST(Comparison, LineFormatsAndTheirOrder)
{
    struct Case
    {
        const char* Name;
        const char* Tree;
        const char* Other;
        Report Expected;
    };
    const Case cases[] = {
        {"relabelled heading: its children that stay under it moved",
         "^_A\n^.^_B\n^.^.^_C\n^.^.^_D\n",
         "^_A\n^.^_B2\n^.^.^_C\n^.^.^_D\n",
         {{"- B (A)", 1}, {"+ B2 (A)", -1}, {"@ C (B -> B2)", 2}, {"@ D (B -> B2)", 3}}},
        {"move among siblings gives nothing", "^_A\n^_B\n^.^_B1\n^.^_B2\n^_C\n", "^_C\n^_B\n^.^_B2\n^.^_B1\n^_A\n", {}},
        {"change of parent", "^_A\n^.^_B\n^_C\n", "^_A\n^_C\n^.^_B\n", {{"@ B (A -> C)", 1}}},
        {"top-level headings hang under /",
         "^_A\n^.^_B\n^_Y\n",
         "^_A\n^_B\n^_X\n",
         {{"- Y (/)", 2}, {"@ B (A -> /)", 1}, {"+ X (/)", -1}}},
        {"header, English label, then the lists in order, + before -",
         "^_X^aS1^aS2^bT1^cEng^dD1^eE1\n",
         "^_X^eE2^aS3^aS1^bT1^cEng2^dD1\n",
         {{"* X", 0},
          {"  *eng  Eng -> Eng2", 0},
          {"  +viz  S3", 0},
          {"  -viz  S2", 0},
          {"  +also E2", 0},
          {"  -also E1", 0}}},
        {"each of the four markers", "^_X^aa^bb^dd^ee\n", "^_X\n",
         {{"* X", 0}, {"  -viz  a", 0}, {"  -tez  b", 0}, {"  -see  d", 0}, {"  -also e", 0}}},
        {"+ lines in the file's order, - lines in the tree's, each once",
         "^_X^aq^ap^aq^aSame\n",
         "^_X^az^aSame^ay^az^aSame\n",
         {{"* X", 0}, {"  +viz  z", 0}, {"  +viz  y", 0}, {"  -viz  q", 0}, {"  -viz  p", 0}}},
        {"a line twice in the file, once in the tree", "^_X^aS\n", "^_X^aS^aS\n", {}},
        {"moved and changed: no header", "^_A\n^.^_B^cold\n^_C\n", "^_A\n^_C\n^.^_B^cnew^bT\n",
         {{"@ B (A -> C)", 1}, {"  *eng  old -> new", 1}, {"  +tez  T", 1}}},
        {"added heading with its lists", "^_P\n",
         "^_P\n^.^_A^aS1^aS2^cEn^eT^x?\n^_B^b^bOnly\n",
         {{"+ A (P) viz: S1, S2 also: T", -1}, {"+ B (/) tez: Only", -1}}},
        {"a heading twice in the file: the second is added", "^_P\n^.^_X\n^_Q\n",
         "^_P\n^.^_X\n^_Q\n^.^_X^aS\n",
         {{"+ X (Q) viz: S", -1}}},
        {"an empty line pairs with the heading without a Czech label", "^_A\n^cEmpty\n", "^_A\n\n",
         {{"* ", 1}, {"  *eng  Empty -> ", 1}}},
        {"a line nested too deep before the first heading of its level counts one level up",
         "^_A\n^_B\n", "^.^_A\n^.^.^_B\n",
         {{"@ B (/ -> A)", 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(c.Tree, c.Other), c.Expected) << c.Name;
}

TEST(Comparison, OfTwoTreeHeadingsWithOneLabelOnlyTheLaterTakesPart)
{
    const std::string tree = "^_P\n^.^_X^aold\n^_Q\n^.^_X^anew\n";
    // The earlier X, missing from the file, gives no line of its own.
    EXPECT_EQ(Compare(tree, "^_P\n^_Q\n^.^_X^anew\n"), Report{});
    EXPECT_EQ(Compare(tree, "^_P\n^.^_X^aold\n^_Q\n"),
              (Report{{"@ X (Q -> P)", 3}, {"  +viz  old", 3}, {"  -viz  new", 3}}));
}

TEST(Comparison, MissingHeadingsFollowTheOwnLinesOfTheirAnchor)
{
    struct Case
    {
        const char* Name;
        const char* Tree;
        const char* Other;
        Report Expected;
    };
    const Case cases[] = {
        {"after the previous sibling's own lines, before the next heading's",
         "^_A^aold\n^_B\n^_C\n",
         "^_A^anew\n^_C^cx\n",
         {{"* A", 0}, {"  +viz  new", 0}, {"  -viz  old", 0}, {"- B (/)", 1}, {"* C", 2}, {"  *eng   -> x", 2}}},
        {"before the lines of the anchor's children",
         "^_S\n^.^_K\n^_M\n",
         "^_S\n^.^_K^anew\n",
         {{"- M (/)", 2}, {"* K", 1}, {"  +viz  new", 1}}},
        {"the parent when there is no previous sibling; equal positions in tree order; before the anchor's children",
         "^_A\n^.^_A1\n^.^.^_A2\n^_B\n^_C\n",
         "^_A\n^.^_N\n^_C^aS\n",
         {{"- A1 (A)", 1}, {"- A2 (A1)", 2}, {"- B (/)", 3}, {"+ N (A)", -1}, {"* C", 4}, {"  +viz  S", 4}}},
        {"no anchor at all: start of the report, in tree order",
         "^_A\n^.^_A1\n^_B\n^_C\n",
         "^_X\n^_C^aS\n",
         {{"- A (/)", 0}, {"- A1 (A)", 1}, {"- B (/)", 2}, {"+ X (/)", -1}, {"* C", 3}, {"  +viz  S", 3}}},
        {"a shadowed heading is passed by the walk",
         "^_A\n^_X\n^_B\n^_X\n",
         "^_A^aS\n^_X\n",
         {{"* A", 0}, {"  +viz  S", 0}, {"- B (/)", 2}}},
        {"an empty file: every heading missing", "^_A\n^.^_B\n^_C\n", "",
         {{"- A (/)", 0}, {"- B (A)", 1}, {"- C (/)", 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(c.Tree, c.Other), c.Expected) << c.Name;
}

TEST(Comparison, ManyHeadingsPairedByLabel)
{
    // Enough labels for the label table to fill up and wrap around; the file
    // lacks every third heading and lists the rest in reverse.
    std::string tree, other;
    Report expected;
    const int count = 5000;
    for (int i = 0; i < count; ++i)
        tree += "^_H" + std::to_string(i) + "\n";
    for (int i = count - 1; i >= 0; --i)
        if (i % 3 != 0)
            other += "^_H" + std::to_string(i) + "\n";
    // No heading of the file has lines: all missing ones stand at the start,
    // the first (no previous sibling) and the others (anchored to theirs) in
    // tree order.
    for (int i = 0; i < count; i += 3)
        expected.push_back({"- H" + std::to_string(i) + " (/)", i});
    EXPECT_EQ(Compare(tree, other), expected);
}

TEST(Comparison, LinesNestedTooDeepAreSkippedAndListed)
{
    const ThesaurusHeadings tree = Parse("^_A\n^.^_B\n");
    // Each line of a skipped line's subtree is judged by itself.
    const ComparisonReport report =
        CompareHeadings(tree.Headings, Parse("^_A\n^.^.^_G\n^.^.^.^_H\n^.^_B\n^.^.^_G2\n^.^.^.^.^_H2\n"));
    EXPECT_EQ(report.Lines, (Report{{"+ G2 (B)", -1}}));
    EXPECT_EQ(report.SkippedLines, (std::vector<uint32_t>{1, 2, 5}));
}

TEST(Comparison, OtherFileIsDecodedAsALoadedFile)
{
    const auto path = std::filesystem::temp_directory_path() / "kzv-comparison-cp1250.txt";
    // "Žába" and "Šíp" in Windows-1250, CR only line ends.
    std::ofstream(path, std::ios::binary) << "^_\x8E\xE1" "ba^c\x8E\xE1" "ba\r^.^_\x8A\xEDp\r";
    ThesaurusHeadings other;
    ASSERT_TRUE(ReadThesaurusHeadings(wxString::FromUTF8(path.string()), other));
    std::filesystem::remove(path);
    EXPECT_EQ(other.Format.Encoding, FileEncoding::Windows1250);

    const ThesaurusHeadings tree = Parse("^_\xC5\xBD\xC3\xA1" "ba^cZ\n^.^_\xC5\xA0\xC3\xADp\n");
    EXPECT_EQ(CompareHeadings(tree.Headings, other).Lines,
              (Report{{"* \xC5\xBD\xC3\xA1" "ba", 0}, {"  *eng  Z -> \xC5\xBD\xC3\xA1" "ba", 0}}));
}
