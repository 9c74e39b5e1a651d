#include "core/ReferenceList.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusFormat.h"

#include <gtest/gtest.h>

#include <set>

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

TEST(ParseRecord, FieldsInAnyOrderRepeatsAppendLines)
{
    auto record = ParseRecord("_X^aS1^aS2^cY");
    EXPECT_EQ(record.CzLabel, "X");
    EXPECT_EQ(record.CzSee, "S1\nS2");
    EXPECT_EQ(record.EnLabel, "Y");
    EXPECT_TRUE(record.CzAlso.empty());

    EXPECT_EQ(ParseRecord("_X^_Z").CzLabel, "Z");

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
    EXPECT_EQ(SplitFileLines("a\n\rb"), (Lines{"a", "", "b"}));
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

    text = "x\n   \r\na";
    SortLines(text);
    EXPECT_EQ(text, "   \na\nx"); // a line of blanks survives as a line

    // Accented letters are not folded and sort after ASCII.
    text = "Čaj\nzebra\nApple";
    SortLines(text);
    EXPECT_EQ(text, "Apple\nzebra\nČaj");
}

TEST(TextEncoding, ValidUtf8IsUtf8AndAnythingElseWindows1250)
{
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
    const wxString characters = wxString::FromUTF8(decoded.Utf8.data(), decoded.Utf8.size());
    EXPECT_EQ(std::set<wxUniChar>(characters.begin(), characters.end()).size(), 256u);
    std::string back;
    ASSERT_TRUE(EncodeText(decoded.Utf8, FileEncoding::Windows1250, back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, UnencodableCharacterIsReportedNotDropped)
{
    std::string out = "kept";
    size_t bad = 0;
    EXPECT_FALSE(EncodeText("ab中c", FileEncoding::Windows1250, out, &bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(out, "kept");

    EXPECT_TRUE(EncodeText("€č", FileEncoding::Windows1250, out));
    EXPECT_EQ(out, "kept\x80\xE8");

    out.clear();
    EXPECT_TRUE(EncodeText("č中😀", FileEncoding::Utf8, out));
    EXPECT_EQ(out, "\xC4\x8D\xE4\xB8\xAD\xF0\x9F\x98\x80");
}
