/*
 * Checks the path of a thesaurus file from bytes to records and back. DecodeFileBytes picks the
 * encoding and yields UTF-8, SplitFileLines cuts it into lines, SplitDepth takes the nesting
 * prefix off a line, and ParseRecord reads the fields from what is left. SerializeRecord and
 * EncodeText go the other way, and the parameterized cases at the end join both directions by
 * reading back what was written. SortLines is checked on its own, on the multi-line text that the
 * reference lists use.
 */
#include "core/ReferenceList.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusFormat.h"

#include <gtest/gtest.h>

#include <set>

// Each "^." adds one level, then one more character is dropped unseen. "^.^.^_Gamma" has two
// pairs, so the depth is 2, and the dropped character is the caret before "_Gamma". With "^."
// nothing is left to drop and the rest is empty.
TEST(SplitDepth, CountsPrefixAndSkipsOneCharacter)
{
    struct Case
    {
        const char* Line;
        int Depth;
        const char* Rest;
    };
    const Case cases[] = {
        {"^_Alpha", 0, "_Alpha"},
        {"^.^.^_Gamma", 2, "_Gamma"},
        {"_X", 0, "X"}, // no leading caret: the first character is lost
        {"", 0, ""},
        {"^.", 1, ""},
        {"^.^", 1, ""},
        {"^.^.", 2, ""},
    };
    for (const Case& c : cases)
    {
        const DepthSplit split = SplitDepth(c.Line);
        EXPECT_EQ(split.Depth, c.Depth) << c.Line;
        EXPECT_EQ(split.Rest, c.Rest) << c.Line;
    }
}

// The text starts at a field code, not at a caret, because SplitDepth has already taken the first
// caret.
TEST(ParseRecord, FieldsInAnyOrderRepeatsAppendLines)
{
    auto record = ParseRecord("_X^aS1^aS2^cY");
    EXPECT_EQ(record.CzLabel, "X");
    EXPECT_EQ(record.CzSee, "S1\nS2");
    EXPECT_EQ(record.EnLabel, "Y");
    EXPECT_TRUE(record.CzAlso.empty());

    // A repeated label replaces the earlier one, unlike a repeated list field, which adds a line.
    EXPECT_EQ(ParseRecord("_X^_Z").CzLabel, "Z");

    // The double caret makes an empty field, which is skipped, and the unknown code x is ignored
    // with its text.
    record = ParseRecord("eT^^dD^b^bB^xjunk^_ label ");
    EXPECT_EQ(record.EnAlso, "T");
    EXPECT_EQ(record.EnSee, "D");
    EXPECT_EQ(record.CzAlso, "B"); // an empty first value leaves the list empty
    EXPECT_EQ(record.CzLabel, " label "); // nothing is trimmed

    record = ParseRecord("X");
    EXPECT_TRUE(record.CzLabel.empty());
    EXPECT_TRUE(record.EnLabel.empty());
}

TEST(SplitFileLines, EveryLineEndAndNoExtraLine)
{
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(SplitFileLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitFileLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitFileLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitFileLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    // Only "\r\n" is one line end. In the order "\n\r" each character ends a line, which leaves an
    // empty line between a and b.
    EXPECT_EQ(SplitFileLines("a\n\rb"), (Lines{"a", "", "b"}));
    // No text means no lines, while a single line end makes one empty line.
    EXPECT_EQ(SplitFileLines(""), Lines{});
    EXPECT_EQ(SplitFileLines("\n"), Lines{""});
    EXPECT_EQ(SplitFileLines("\r"), Lines{""});
    EXPECT_EQ(SplitFileLines("a\rb\nc\r\n\rd"), (Lines{"a", "b", "c", "", "d"}));
}

TEST(SortLines, FoldsOnlyAsciiLettersAndDropsEmptyLines)
{
    RecordText text = "b\nA\n\nc";
    SortLines(text);
    EXPECT_EQ(text, "A\nb\nc");

    text = "single";
    SortLines(text);
    EXPECT_EQ(text, "single");

    text.clear();
    SortLines(text);
    EXPECT_TRUE(text.empty());

    // The "\r\n" counts as one break, so no "\r" is left on the line of blanks. That line sorts
    // first because a space is lower than a letter.
    text = "x\n   \r\na";
    SortLines(text);
    EXPECT_EQ(text, "   \na\nx"); // a line of blanks survives as a line

    // Accented letters are not folded and sort after ASCII.
    text = "Čaj\nzebra\nApple";
    // In UTF-8 Č begins with the byte C4, above every ASCII letter, so Čaj follows zebra.
    SortLines(text);
    EXPECT_EQ(text, "Apple\nzebra\nČaj");
}

TEST(TextEncoding, ValidUtf8IsUtf8AndAnythingElseWindows1250)
{
    // The literal is split because a hex escape takes every hex digit after it, and the e would
    // become part of it.
    const DecodedText utf8 = DecodeFileBytes("^_\xC4\x8C" "e\xC5\xA1tina");
    EXPECT_EQ(utf8.Format.Encoding, FileEncoding::Utf8);
    EXPECT_EQ(utf8.Utf8, "^_Čeština");

    const DecodedText cp = DecodeFileBytes("^_\xC8" "e\x9Atina \xE8\xF8");
    EXPECT_EQ(cp.Format.Encoding, FileEncoding::Windows1250);
    EXPECT_EQ(cp.Utf8, "^_Čeština čř");

    const DecodedText bom = DecodeFileBytes("\xEF\xBB\xBF^_A");
    EXPECT_TRUE(bom.Format.ByteOrderMark);
    EXPECT_EQ(bom.Utf8, "^_A");

    // Overlong forms, surrogates and cut sequences are not UTF-8.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "abcdefgh\xFF"})
        EXPECT_EQ(DecodeFileBytes(bad).Format.Encoding, FileEncoding::Windows1250) << bad;
}

TEST(TextEncoding, EveryWindows1250ByteComesBackUnchanged)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    all.push_back('\0');
    const DecodedText decoded = DecodeFileBytes(all);
    ASSERT_EQ(decoded.Format.Encoding, FileEncoding::Windows1250);
    // The length is passed along because the text ends with a zero character that must be kept.
    const wxString characters = wxString::FromUTF8(decoded.Utf8.data(), decoded.Utf8.size());
    // 256 different characters mean that no two bytes decode to the same one, which the way back
    // depends on.
    EXPECT_EQ(std::set<wxUniChar>(characters.begin(), characters.end()).size(), 256u);
    std::string back;
    ASSERT_TRUE(EncodeText(decoded.Utf8, FileEncoding::Windows1250, back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, UnencodableCharacterIsReportedNotDropped)
{
    // A failed call leaves the output as it was and sets the position of the character that did
    // not fit, here 2, after a and b.
    std::string out = "kept";
    size_t bad = 0;
    EXPECT_FALSE(EncodeText("ab中c", FileEncoding::Windows1250, out, &bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(out, "kept");

    // Encoded text is appended, so "kept" stays in front. The output is cleared before the next
    // check for the same reason.
    EXPECT_TRUE(EncodeText("€č", FileEncoding::Windows1250, out));
    EXPECT_EQ(out, "kept\x80\xE8");

    out.clear();
    EXPECT_TRUE(EncodeText("č中😀", FileEncoding::Utf8, out));
    EXPECT_EQ(out, "\xC4\x8D\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

// The record part of a line: written, then read back.

// Plain texts, not a record: a record made while the cases are registered
// would hold arena memory for the whole run, which the arena's tests count.
struct RecordFields
{
    const wchar_t* CzLabel;
    const wchar_t* CzSee;
    const wchar_t* CzAlso;
    const wchar_t* EnLabel;
    const wchar_t* EnSee = L"";
    const wchar_t* EnAlso = L"";
};

struct SerializeCase
{
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* Name;
    RecordFields Record;
    std::wstring Line;
    // What the reader makes of the line again; nullptr when it gives back
    // the record's own text.
    const wchar_t* CzSeeReadBack = nullptr;
};

// GoogleTest finds this by its name and signature and uses it to show the parameter.
void PrintTo(const SerializeCase& c, std::ostream* os)
{
    *os << c.Name;
}

HeadingRecord MakeRecord(const RecordFields& fields)
{
    HeadingRecord record;
    record.CzLabel = fields.CzLabel;
    record.CzSee = fields.CzSee;
    record.CzAlso = fields.CzAlso;
    record.EnLabel = fields.EnLabel;
    record.EnSee = fields.EnSee;
    record.EnAlso = fields.EnAlso;
    return record;
}

class SerializeRecordTest : public ::testing::TestWithParam<SerializeCase>
{
};

TEST_P(SerializeRecordTest, WritesFieldsAndReadsThemBack)
{
    const SerializeCase& c = GetParam();
    const HeadingRecord record = MakeRecord(c.Record);
    const wxString line = SerializeRecord(record);
    EXPECT_EQ(line, wxString(c.Line));

    // The reader sees the line after its depth prefix and the first caret.
    const std::string text = line.utf8_string();
    // SerializeRecord writes no depth marks, so SplitDepth only takes the first caret here.
    const HeadingRecord back = ParseRecord(SplitDepth(text).Rest);
    EXPECT_EQ(back.CzLabel, record.CzLabel);
    EXPECT_EQ(back.EnLabel, record.EnLabel);
    // Only the Czech See list can come back changed, as blanks around its line breaks are trimmed
    // and an empty first line is lost.
    EXPECT_EQ(back.CzSee, c.CzSeeReadBack ? RecordText(c.CzSeeReadBack) : record.CzSee);
    EXPECT_EQ(back.CzAlso, record.CzAlso);
    EXPECT_EQ(back.EnSee, record.EnSee);
    EXPECT_EQ(back.EnAlso, record.EnAlso);
}

// Blanks go only where they touch a line break inside a list: " P  p\nQ " is written as "^a P
// p^aQ ". An empty line inside a list survives as an empty field, but in front it adds nothing to
// a list that is still empty, so "\nQ" is read back as "Q".
INSTANTIATE_TEST_SUITE_P(
    Cases, SerializeRecordTest,
    ::testing::Values(
        SerializeCase{"AlsoListBecomesRepeatedFields", {L"X", L"", L"P\nQ", L"Y"}, L"^_X^bP^bQ^cY"},
        SerializeCase{"AllSixFieldsInOrder", {L"l", L"s", L"b", L"c", L"d", L"e"}, L"^_l^as^bb^cc^dd^ee"},
        SerializeCase{"BlanksAroundBreakTrimmed", {L"X", L"P \n Q", L"", L""}, L"^_X^aP^aQ", L"P\nQ"},
        SerializeCase{"RunsOfBlanksTrimmed", {L"X", L"P   \n   Q \n R", L"", L""}, L"^_X^aP^aQ^aR",
                      L"P\nQ\nR"},
        SerializeCase{"TabsAreNotBlanks", {L"X", L"P\t\n\tQ", L"", L""}, L"^_X^aP\t^a\tQ"},
        SerializeCase{"BlanksAtListEndsAndInsideLinesKept", {L"X", L" P  p\nQ ", L"", L""},
                      L"^_X^a P  p^aQ "},
        SerializeCase{"SingleLineListKeepsItsBlanks", {L"X", L" P ", L"", L""}, L"^_X^a P "},
        SerializeCase{"LabelsWrittenUnchanged", {L"  X  ", L"", L"", L" Y "}, L"^_  X  ^c Y "},
        SerializeCase{"EmptyRecordIsEmptyLine", {L"", L"", L"", L""}, L""},
        SerializeCase{"OnlyEnglishLabel", {L"", L"", L"", L"Y"}, L"^cY"},
        SerializeCase{"EmptyLineInsideList", {L"X", L"P\n\nQ", L"", L""}, L"^_X^aP^a^aQ"},
        SerializeCase{"BlankOnlyLineInsideList", {L"X", L"P \n \n Q", L"", L""}, L"^_X^aP^a^aQ",
                      L"P\n\nQ"},
        SerializeCase{"EmptyFirstLineLostOnReading", {L"X", L"\nQ", L"", L""}, L"^_X^a^aQ", L"Q"}),
    [](const ::testing::TestParamInfo<SerializeCase>& info) { return std::string(info.param.Name); });
