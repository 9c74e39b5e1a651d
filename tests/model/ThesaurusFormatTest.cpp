/*
 * Checks the text layer on literal strings, without windows or a loaded document. It covers the
 * way in, from file bytes to characters, lines, depths and record fields, and the way back from
 * characters to bytes, plus the sorting of lists. The tests share no state, so their order does
 * not matter. Much of what they expect is how malformed input is still taken, because old files
 * depend on the same reading.
 */
#include "model/ReferenceList.h"
#include "model/TextEncoding.h"
#include "model/ThesaurusFormat.h"

#include <gtest/gtest.h>

#include <set>

// Each leading "^." adds one level; then one character is dropped, whatever it is.
TEST(SplitDepth, CountsPrefixAndSkipsOneCharacter)
{
    struct Case
    {
        const wchar_t* Line;
        int Depth;
        const wchar_t* Rest;
    };
    // In "^.^.^_Gamma" two pairs give depth 2 and the caret of "^_" is the dropped character. In
    // "^.^" the last caret has no dot, so it is dropped and the depth stays 1.
    const Case cases[] = {
        {L"^_Alpha", 0, L"_Alpha"},
        {L"^.^.^_Gamma", 2, L"_Gamma"},
        {L"_X", 0, L"X"}, // no leading caret: the first character is lost
        {L"", 0, L""},
        {L"^.", 1, L""},
        {L"^.^", 1, L""},
        {L"^.^.", 2, L""},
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
    auto record = ParseRecord(L"_X^aS1^aS2^cY");
    EXPECT_EQ(record->CzLabel, "X");
    EXPECT_EQ(record->CzSee, "S1\nS2");
    EXPECT_EQ(record->EnLabel, "Y");
    EXPECT_TRUE(record->CzAlso.empty());
    // Parsing fills in texts alone; the record has no list position and no tree item yet.
    EXPECT_EQ(record->ListPos, -1);
    EXPECT_FALSE(record->CzId.IsOk());

    // A repeated label replaces the first one, while repeated list fields add lines.
    EXPECT_EQ(ParseRecord(L"_X^_Z")->CzLabel, "Z");

    // The doubled caret makes an empty field, which is passed over, as is the unknown tag x.
    record = ParseRecord(L"eT^^dD^b^bB^xjunk^_ label ");
    EXPECT_EQ(record->EnAlso, "T");
    EXPECT_EQ(record->EnSee, "D");
    EXPECT_EQ(record->CzAlso, "B"); // an empty first value leaves the list empty
    EXPECT_EQ(record->CzLabel, " label "); // nothing is trimmed

    // The first character is read as a tag, so X is an unknown tag with no value.
    record = ParseRecord(L"X");
    EXPECT_TRUE(record->CzLabel.empty());
    EXPECT_TRUE(record->EnLabel.empty());
}

TEST(SplitFileLines, EveryLineEndAndNoExtraLine)
{
    using Lines = std::vector<std::wstring_view>;
    EXPECT_EQ(SplitFileLines(L"a\r\nb\r\n"), (Lines{L"a", L"b"}));
    EXPECT_EQ(SplitFileLines(L"a\nb\n"), (Lines{L"a", L"b"}));
    EXPECT_EQ(SplitFileLines(L"a\rb\r"), (Lines{L"a", L"b"}));
    EXPECT_EQ(SplitFileLines(L"a\r\n\r\nb"), (Lines{L"a", L"", L"b"}));
    // Line feed before carriage return is two line ends, with an empty line between them.
    EXPECT_EQ(SplitFileLines(L"a\n\rb"), (Lines{L"a", L"", L"b"}));
    // A line end closes a line: no text gives no line, a lone break gives one empty line.
    EXPECT_EQ(SplitFileLines(L""), Lines{});
    EXPECT_EQ(SplitFileLines(L"\n"), Lines{L""});
}

TEST(SortLines, FoldsOnlyAsciiLettersAndDropsEmptyLines)
{
    wxString text = "b\nA\n\nc";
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
    text = wxString::FromUTF8("Čaj\nzebra\nApple");
    SortLines(text);
    EXPECT_EQ(text, wxString::FromUTF8("Apple\nzebra\nČaj"));
}

TEST(TextEncoding, ValidUtf8IsUtf8AndAnythingElseWindows1250)
{
    // The literal is split because the e would otherwise be read as another hex digit of the
    // escape.
    const DecodedText utf8 = DecodeFileBytes("^_\xC4\x8C" "e\xC5\xA1tina");
    EXPECT_EQ(utf8.Format.Encoding, FileEncoding::Utf8);
    EXPECT_EQ(utf8.Text, L"^_\u010Ce\u0161tina");

    const DecodedText cp = DecodeFileBytes("^_\xC8" "e\x9Atina \xE8\xF8");
    EXPECT_EQ(cp.Format.Encoding, FileEncoding::Windows1250);
    EXPECT_EQ(cp.Text, L"^_\u010Ce\u0161tina \u010D\u0159");

    const DecodedText bom = DecodeFileBytes("\xEF\xBB\xBF^_A");
    EXPECT_TRUE(bom.Format.ByteOrderMark);
    EXPECT_EQ(bom.Text, L"^_A");

    // Overlong forms and surrogates are not UTF-8.
    EXPECT_EQ(DecodeFileBytes("\xC0\xAF").Format.Encoding, FileEncoding::Windows1250);
    EXPECT_EQ(DecodeFileBytes("\xED\xA0\x80").Format.Encoding, FileEncoding::Windows1250);
    // A three-byte sequence cut off after its second byte.
    EXPECT_EQ(DecodeFileBytes("\xE2\x82").Format.Encoding, FileEncoding::Windows1250);
}

TEST(TextEncoding, EveryWindows1250ByteComesBackUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const DecodedText decoded = DecodeFileBytes(all);
    ASSERT_EQ(decoded.Format.Encoding, FileEncoding::Windows1250);
    std::set<wchar_t> distinct(decoded.Text.begin(), decoded.Text.end());
    // Bytes the code page leaves undefined need characters of their own, or two bytes would decode
    // alike and could not both come back.
    EXPECT_EQ(distinct.size(), 256u);
    std::string back;
    ASSERT_TRUE(EncodeText(decoded.Text, FileEncoding::Windows1250, back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, UnencodableCharacterIsReportedNotDropped)
{
    std::string out = "kept";
    size_t bad = 0;
    EXPECT_FALSE(EncodeText(L"ab\u4E2Dc", FileEncoding::Windows1250, out, &bad));
    // The position counts characters from zero: a is 0, b is 1.
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(out, "kept");

    EXPECT_TRUE(EncodeText(L"\u20AC\u010D", FileEncoding::Windows1250, out));
    // Encoded bytes are appended to what the string already holds.
    EXPECT_EQ(out, "kept\x80\xE8");

    out.clear();
    EXPECT_TRUE(EncodeText(L"\u010D\u4E2D\U0001F600", FileEncoding::Utf8, out));
    EXPECT_EQ(out, "\xC4\x8D\xE4\xB8\xAD\xF0\x9F\x98\x80");
}
