/*
 * Checks the writing and reading of MARC records in two forms, ISO 2709 and MARCXML. Records built
 * by hand go through the writers to bytes and come back through ReadMarcRecords, which hands
 * usable records to a callback; ReadAll gathers them beside the result. Two outcomes are kept
 * apart: a record that cannot be used is listed and reading goes on, while a broken structure ends
 * the reading with an error and a place. Several tests overwrite written bytes at fixed offsets,
 * so they rest on the exact layout of the small record. Two tests also run the yaz-marcdump
 * program.
 */
#include "core/MarcRecord.h"

#include "MarcRecords.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds a record round one fixed leader whose length and base address are zeros. The writers put
// the real figures in, so a test need not work them out.
MarcRecord Record(std::vector<MarcField> fields)
{
    MarcRecord record;
    record.Leader = "00000nz  a2200000n  4500";
    record.Fields = std::move(fields);
    return record;
}

// The small record whose bytes are worked out by hand below.
MarcRecord SmallRecord()
{
    // The field sizes, 3 and 12 bytes, and the total of 65 are built into expected texts and byte
    // offsets of other tests, so a change here means reworking those figures. The accented letter
    // makes the number of bytes differ from the number of characters.
    return Record({Control("001", "x1"), Data("150", ' ', ' ', {{'a', "Caf\xC3\xA9"}, {'x', ""}})});
}

// Records follow one another with nothing between them, so the start of one is the sum of the
// sizes before it.
std::string Iso2709(const std::vector<MarcRecord>& records)
{
    std::string out;
    for (const MarcRecord& record : records)
        AppendIso2709(record, out);
    return out;
}

// The record writer gives just the record elements; head and tail add the XML declaration and the
// collection round them.
std::string MarcXml(const std::vector<MarcRecord>& records)
{
    std::string out(MarcXmlHead());
    for (const MarcRecord& record : records)
        AppendMarcXml(record, out);
    out += MarcXmlTail();
    return out;
}

// What one reading gave. Both parts matter after an error too, since the records handed on before
// it stay.
struct Read
{
    MarcReadResult Result;
    std::vector<MarcRecord> Records;
};

Read ReadAll(std::string_view bytes)
{
    Read read;
    // The callback gets the record by non-const reference, so it can move it out instead of
    // copying. Returning true asks for the next record; returning false ends the reading.
    read.Result = ReadMarcRecords(bytes, [&](MarcRecord& record) {
        read.Records.push_back(std::move(record));
        return true;
    });
    return read;
}

// Puts a record into readable text for failure messages, one line a field: a 450 with indicators 1
// and 2 starts "450 12 $a". One test also searches this text for content that must not have been
// read in.
std::string Dump(const MarcRecord& record)
{
    std::string text = "[" + record.Leader + "]";
    for (const MarcField& field : record.Fields)
    {
        text += "\n" + field.Tag + " ";
        if (field.IsControl())
            text += field.Data;
        else
        {
            text += std::string{field.Indicator1, field.Indicator2};
            for (const MarcSubfield& subfield : field.Subfields)
                text += " $" + std::string(1, subfield.Code) + subfield.Value;
        }
    }
    return text;
}

// Records that have what the two forms must carry through: empty subfields
// and a field without any, letters outside ASCII (of two, three and four
// bytes), tabs, XML's special characters, indicators, several fields.
std::vector<MarcRecord> AwkwardRecords()
{
    // One value already holds an escaped ampersand as plain text, so a writer that passed the
    // ampersand through would bring back a shorter value. The last record has no 001, and its
    // single field is two indicators and a terminator, 3 bytes, with no subfield at all.
    return {
        SmallRecord(),
        Record({Control("001", "id\twith tab"), Control("005", "20261218011500.0"),
                Data("040", ' ', ' ', {{'a', "ABA001"}, {'b', "cze"}, {'f', "kzv"}}),
                Data("150", ' ', '0',
                     {{'a', "\xC5\x98\xC3\xADzen\xC3\xAD \xC5\xBEluou\xC4\x8Dk\xC3\xA9ho \xC5\xAF\xC5\x88"},
                      {'x', ""},
                      {'y', "\xE4\xBA\xBA \xF0\x9F\x93\x9A"}}),
                Data("450", '1', '2', {{'a', "a < b & c > d \"quoted\" 'single' ]]> &amp;"}, {'z', "\tindented"}}),
                Data("550", ' ', ' ', {{'w', "g"}, {'a', ""}, {'0', "(kzv)123"}})}),
        Record({Control("001", "<&>\"")}),
        Record({Data("680", ' ', ' ', {})}),
    };
}

} // namespace

// Compares the output byte for byte, so a wrong length, start or terminator shows here by itself
// and not just as a failed reading elsewhere. The tests that overwrite bytes of this record rely
// on this layout.
TEST(MarcRecordTest, Iso2709OfASmallRecordIsExact)
{
    // Leader, two directory entries (tag, length, start), the directory's
    // terminator, 001 "x1" + FT (3 bytes from 0), 150 two blank indicators,
    // $a "Café" (é is two bytes), an empty $x, FT (12 bytes from 3), RT.
    // Base address 24 + 2 * 12 + 1 = 49, length 49 + 3 + 12 + 1 = 65.
    const std::string expected = std::string("00065nz  a2200049n  4500") + "001000300000" + "150001200003" + "\x1E" +
                                 "x1\x1E" + "  \x1F" "aCaf\xC3\xA9\x1F" "x\x1E" + "\x1D";
    const MarcRecord record = SmallRecord();
    // Text already in the string must stay, because the writer appends; putting several records
    // into one string rests on that.
    std::string out = "before";
    AppendIso2709(record, out);
    EXPECT_EQ(out, "before" + expected);
    // The size functions must agree with what is written. 001 is 2 bytes and a terminator. 150 is
    // 2 indicators, 1 + 1 + 5 for $a, 1 + 1 for the empty $x and a terminator, 12 together.
    EXPECT_EQ(MarcRecordBytes(record), expected.size());
    EXPECT_EQ(MarcFieldBytes(record.Fields[0]), 3u);
    EXPECT_EQ(MarcFieldBytes(record.Fields[1]), 12u);

    // The leader's own positions are kept, the computed ones and the
    // coding are put right.
    MarcRecord odd = record;
    // Positions 0 to 4, 9 to 16 and 20 to 23 hold wrong values and are replaced by length 65,
    // coding a, the counts 22, base address 49 and the entry map 4500. The c at position 5 and the
    // o at 17 belong to the record and stay.
    odd.Leader = "99999cz  #9999999o  XXXX";
    std::string oddOut;
    AppendIso2709(odd, oddOut);
    EXPECT_EQ(oddOut.substr(0, 24), "00065cz  a2200049o  4500");
}

TEST(MarcRecordTest, MarcXmlOfASmallRecordIsExact)
{
    MarcRecord record = SmallRecord();
    record.Fields[1].Subfields[1].Value = "<a & \"b\">";
    // An indicator becomes an attribute value in MARCXML, so a quotation mark there would end the
    // attribute early if it were not escaped.
    record.Fields[1].Indicator2 = '"';
    // Same leader as ISO 2709 gives: the $x value is 9 bytes longer.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n"
                                 "  <record>\n"
                                 "    <leader>00074nz  a2200049n  4500</leader>\n"
                                 "    <controlfield tag=\"001\">x1</controlfield>\n"
                                 "    <datafield tag=\"150\" ind1=\" \" ind2=\"&quot;\">\n"
                                 "      <subfield code=\"a\">Caf\xC3\xA9</subfield>\n"
                                 "      <subfield code=\"x\">&lt;a &amp; &quot;b&quot;&gt;</subfield>\n"
                                 "    </datafield>\n"
                                 "  </record>\n"
                                 "</collection>\n";
    EXPECT_EQ(MarcXml({record}), expected);
    std::string iso;
    // The leader inside the XML gives the size the record has as ISO 2709, not the size of the XML
    // text, so the same 24 characters must come out of both writers.
    AppendIso2709(record, iso);
    EXPECT_EQ(iso.substr(0, 24), "00074nz  a2200049n  4500");
}

TEST(MarcRecordTest, MarcValuesAreUtf8WithoutControlCharacters)
{
    // Tab is the C0 control let through here. Malformed UTF-8 is refused in several kinds: a cut
    // sequence, an overlong form, a surrogate, a code point past U+10FFFF; so are the
    // noncharacters U+FFFE and U+FFFF. Some literals are split in two because a hex escape takes
    // in as many hex digits as follow: without the split, the "de" of "delimiter" would be read as
    // part of it.
    const struct
    {
        // A std::string and not a char pointer, since one case holds a NUL byte, which would
        // otherwise end the text there.
        std::string Text;
        bool Valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"tab\there", true},
        {"\xC5\x99\xE4\xBA\xBA\xF0\x9F\x93\x9A", true},
        {"\xC2\x85 next line (C1) is allowed", true},
        {"\xEF\xBF\xBD replacement character", true},
        {"line\nbreak", false},
        {"carriage\rreturn", false},
        {std::string("nul\0byte", 8), false},
        {"\x1F" "delimiter", false},
        {"terminator\x1E", false},
        {"\x1D", false},
        {"\x7F delete is not C0", true},
        {"\xC3", false},
        {"\xC0\xAF overlong", false},
        {"\xED\xA0\x80 surrogate", false},
        {"\xF4\x90\x80\x80 beyond U+10FFFF", false},
        {"\xEF\xBF\xBE", false},
        {"x\xEF\xBF\xBF", false},
        {"\xEF\xBF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMarcValue(c.Text), c.Valid) << c.Text;
}

TEST(MarcRecordTest, RecognizesTheFormByContent)
{
    // Five digits at the very start mean ISO 2709. An opening angle bracket means MARCXML and may
    // come after a byte order mark and white space. The same mark or a blank before digits is not
    // accepted, and four digits are too few.
    const struct
    {
        std::string Bytes;
        bool Recognized;
        MarcSyntax Syntax;
    } cases[] = {
        {"00065nz  a2200049n  4500", true, MarcSyntax::Iso2709},
        {"<?xml version=\"1.0\"?><collection/>", true, MarcSyntax::MarcXml},
        {"\xEF\xBB\xBF \r\n\t<record/>", true, MarcSyntax::MarcXml},
        {"<collection", true, MarcSyntax::MarcXml},
        {"", false, MarcSyntax::Iso2709},
        {"   \n", false, MarcSyntax::Iso2709},
        {"0006", false, MarcSyntax::Iso2709},
        {"0006x", false, MarcSyntax::Iso2709},
        {" 00065nz", false, MarcSyntax::Iso2709},
        {"{\"json\": 1}", false, MarcSyntax::Iso2709},
        {"\xEF\xBB\xBF" "00065", false, MarcSyntax::Iso2709},
    };
    for (const auto& c : cases)
    {
        // Starts as the other form, so the comparison below holds only if RecognizeMarc really
        // sets it.
        MarcSyntax syntax = c.Syntax == MarcSyntax::Iso2709 ? MarcSyntax::MarcXml : MarcSyntax::Iso2709;
        EXPECT_EQ(RecognizeMarc(c.Bytes, syntax), c.Recognized) << c.Bytes;
        // For bytes that are not recognized, the Syntax in the table carries no meaning and is not
        // compared.
        if (c.Recognized)
        {
            EXPECT_EQ(syntax, c.Syntax) << c.Bytes;
        }
    }
}

TEST(MarcRecordTest, RecordsComeBackFromBothForms)
{
    // Both forms go through one loop and are held against the same source records, so a loss in
    // either shows.
    const std::vector<MarcRecord> records = AwkwardRecords();
    const std::string iso = Iso2709(records);
    for (const std::string& bytes : {iso, MarcXml(records)})
    {
        const Read read = ReadAll(bytes);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
        EXPECT_TRUE(read.Result.Unreadable.empty());
        ASSERT_EQ(read.Records.size(), records.size());
        // Start of the current record in the ISO 2709 bytes, moved on by that record's size. It
        // serves the MARCXML pass as well, whose leaders must equal the ones written to ISO 2709.
        size_t offset = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_TRUE(read.Records[i].Fields == records[i].Fields) << Dump(read.Records[i]) << "\n" << Dump(records[i]);
            // Both forms carry the leader as ISO 2709 has it.
            EXPECT_EQ(read.Records[i].Leader, iso.substr(offset, 24));
            offset += MarcRecordBytes(records[i]);
        }
    }
}

TEST(MarcRecordTest, YazReadsBothFormsAlikeAndItsOutputReadsBack)
{
    const std::vector<MarcRecord> records = AwkwardRecords();
    TempDir dir;
    const auto iso = dir.Write("records.mrc", Iso2709(records));
    const auto xml = dir.Write("records.xml", MarcXml(records));
    // Converts a file from one form to another and returns the standard output. Messages go to a
    // file named after both forms, so the four runs keep theirs apart, and a message fails the
    // test even where the exit status is 0.
    const auto dump = [&](const std::string& input, const std::filesystem::path& file, const std::string& output) {
        const std::filesystem::path err = dir.Path("err-" + input + "-" + output);
        const ShellRun run = RunShell("/usr/bin/yaz-marcdump -i " + input + " -o " + output + " '" + file.string() +
                                      "' 2>'" + err.string() + "'");
        EXPECT_EQ(run.Status, 0) << input << " to " << output;
        EXPECT_EQ(ReadBytes(err), "") << input << " to " << output;
        return run.Output;
    };
    // The line form is a plain listing, so one comparison shows that yaz finds the same content in
    // both files. The two searches after it make sure that the listing is not empty on both sides
    // and that letters outside ASCII are still in it.
    const std::string fromIso = dump("marc", iso, "line");
    EXPECT_EQ(dump("marcxml", xml, "line"), fromIso);
    EXPECT_NE(fromIso.find("$a Caf\xC3\xA9"), std::string::npos) << fromIso;
    EXPECT_NE(fromIso.find("\xF0\x9F\x93\x9A"), std::string::npos) << fromIso;

    // What yaz writes from either form reads back to the same records.
    for (const std::string& bytes : {dump("marc", iso, "marcxml"), dump("marcxml", xml, "marc")})
    {
        const Read read = ReadAll(bytes);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error << "\n" << bytes;
        ASSERT_EQ(read.Records.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_TRUE(read.Records[i].Fields == records[i].Fields) << Dump(read.Records[i]);
    }
}

TEST(MarcRecordTest, Marc8IsConvertedToComposedUtf8)
{
    // MARC-8 puts a diacritic before its letter: acute 0xE2, caron 0xE9,
    // ring 0xEA. Cyrillic by an escape sequence to the G0 set and back.
    const MarcRecord marc8 = Record({Control("001", "m8"),
                                     Data("150", ' ', ' ',
                                          {{'a', "Caf\xE2" "e \xE9re\xE9" "c \xEAu"},
                                           {'b', "\x1B(NMOSKWA\x1B(B!"},
                                           {'c', "plain"}}),
                                     Data("450", ' ', ' ', {{'a', "\xE9Zlu\xE9tou\xE9" "ck\xE2y"}})});
    std::string bytes;
    AppendIso2709(marc8, bytes);
    // The writer sets Leader/09 to a and copies the bytes of the values as they are, so blanking
    // position 9 afterwards is what declares them MARC-8. Left at a, the reader would take them
    // for UTF-8 and list the record as unreadable.
    bytes[9] = ' ';
    const Read read = ReadAll(bytes);
    ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
    ASSERT_TRUE(read.Result.Unreadable.empty()) << read.Result.Unreadable[0].Reason;
    ASSERT_EQ(read.Records.size(), 1u);
    const MarcRecord& record = read.Records[0];
    // The values are handed on as UTF-8, so the leader must say so too, or the record would
    // contradict itself.
    EXPECT_EQ(record.Leader[9], 'a');
    // NFC: "é", "ř", "č", "ů" as single characters, not letter and mark.
    EXPECT_EQ(record.Fields[1].Subfields[0].Value, "Caf\xC3\xA9 \xC5\x99" "e\xC4\x8D \xC5\xAF");
    // In the Cyrillic set the codes of the capitals M, O, S, K, W and A stand for small letters,
    // hence a word in lower case. The escape sequences themselves leave nothing in the value.
    EXPECT_EQ(record.Fields[1].Subfields[1].Value, "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0!");
    EXPECT_EQ(record.Fields[1].Subfields[2].Value, "plain");
    EXPECT_EQ(record.Fields[2].Subfields[0].Value, "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD");
}

TEST(MarcRecordTest, Marc8FromYazReadsBackToTheSameText)
{
    // yaz writes MARC-8 with its own choice of escape sequences; letters
    // with a diacritic go in decomposed, since yaz's encoder has no
    // precomposed letters outside Latin-1.
    const MarcRecord utf8 = Record(
        {Control("001", "y1"),
         Data("150", ' ', ' ',
              {{'a', "Caf\xC3\xA9 r\xCC\x8C" "e"},
               {'b', "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 and \xCE\xB1\xCE\xB2\xCE\xB3"},
               {'c', "\xE4\xBA\xBA"}})});
    TempDir dir;
    const auto xml = dir.Write("utf8.xml", MarcXml({utf8}));
    // Converts the UTF-8 record to MARC-8. The option -l 9=32 puts the code of a blank into
    // Leader/09, so that the output declares the coding it is in.
    const ShellRun run = RunShell("/usr/bin/yaz-marcdump -f UTF-8 -t MARC-8 -l 9=32 -i marcxml -o marc '" +
                                  xml.string() + "' 2>/dev/null");
    ASSERT_EQ(run.Status, 0);
    // A guard for the next line, which reads position 9 of the output.
    ASSERT_GT(run.Output.size(), 24u);
    ASSERT_EQ(run.Output[9], ' ');
    // Without an escape sequence in the output, the test would pass without having tried how the
    // reader handles those that yaz chooses.
    ASSERT_NE(run.Output.find("\x1B"), std::string::npos) << "yaz wrote no escape sequence";
    const Read read = ReadAll(run.Output);
    ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
    ASSERT_TRUE(read.Result.Unreadable.empty()) << read.Result.Unreadable[0].Reason;
    ASSERT_EQ(read.Records.size(), 1u);
    const std::vector<MarcSubfield>& subfields = read.Records[0].Fields[1].Subfields;
    ASSERT_EQ(subfields.size(), 3u);
    // Went in as r and a combining caron, comes back as the single letter C5 99: the reader
    // composes what MARC-8 keeps apart.
    EXPECT_EQ(subfields[0].Value, "Caf\xC3\xA9 \xC5\x99" "e");
    // The Cyrillic, Greek and Chinese text has no marks to compose, so it must return exactly as
    // it went in.
    EXPECT_EQ(subfields[1].Value, utf8.Fields[1].Subfields[1].Value);
    EXPECT_EQ(subfields[2].Value, utf8.Fields[1].Subfields[2].Value);
}

TEST(MarcRecordTest, RecordsThatCannotBeUsedAreListedAndReadingGoesOn)
{
    // Each value goes into a first record that a good one follows. Whether bytes are valid depends
    // on the coding declared: 0xE2 before e is an acute accent in MARC-8, but under Leader/09 a it
    // opens a three-byte UTF-8 sequence that the e breaks off.
    const struct
    {
        char Coding; // Leader/09
        std::string Value;
        // A part of the message, looked for anywhere in it, so some cases give just the telling
        // words.
        std::string Reason;
    } cases[] = {
        {' ', "a\x80" "b", "cannot be converted: it holds the byte 0x80, which MARC-8 does not have"},
        {' ', "a\xFF", "the byte 0xFF"},
        {' ', "ab\xE2", "a diacritic ends a value"},
        {' ', "\x1B(Zab", "an escape sequence that MARC-8 does not have"},
        {' ', "ab\x1B", "an escape sequence is cut short"},
        {' ', "\x1B$1\x21\x30", "a character of three bytes is cut short"},
        // Undefined in ANSEL, so yaz has no character for it.
        {' ', "a\xAF" "b", "a character that MARC-8 does not have"},
        {' ', "tab\tis C0", "the byte 0x09"},
        {'a', "\xC3", "field 150 $a is not valid UTF-8"},
        {'a', "Caf\xE2" "e", "field 150 $a is not valid UTF-8"},
        {'a', "a\x01" "b", "field 150 $a holds a control character"},
        {'x', "fine", "its character coding (Leader/09) is \"x\", neither MARC-8 (blank) nor UTF-8 (a)"},
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        AppendIso2709(Record({Control("001", "bad"), Data("150", ' ', ' ', {{'a', c.Value}})}), bytes);
        // The string was empty before this record, so position 9 is in its leader. The good record
        // appended next keeps its own coding.
        bytes[9] = c.Coding;
        AppendIso2709(SmallRecord(), bytes);
        const Read read = ReadAll(bytes);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
        ASSERT_EQ(read.Result.Unreadable.size(), 1u) << c.Value;
        // Records are counted from 1. The Id is the content of 001, which can still be read when
        // another field cannot.
        EXPECT_EQ(read.Result.Unreadable[0].Number, 1u);
        EXPECT_EQ(read.Result.Unreadable[0].Id, "bad");
        EXPECT_NE(read.Result.Unreadable[0].Reason.find(c.Reason), std::string::npos)
            << read.Result.Unreadable[0].Reason;
        ASSERT_EQ(read.Records.size(), 1u);
        // x1 is the 001 of the small record, so reading has gone on past the unreadable one.
        EXPECT_EQ(read.Records[0].Fields[0].Data, "x1");
    }
}

TEST(MarcRecordTest, FieldsThatDoNotHoldTogetherMakeTheRecordUnreadable)
{
    const MarcRecord record = Record({Control("001", "f1"), Data("150", ' ', ' ', {{'a', "abc"}})});
    std::string good;
    AppendIso2709(record, good);
    // The 150 field starts after the leader, two entries, the directory's
    // terminator and "f1" + FT: at 49 + 3 = 52.
    ASSERT_EQ(good.substr(52, 8), "  \x1F" "aabc\x1E");
    // Each case overwrites bytes with as many others, so lengths, directory and terminators still
    // agree and the reader can step over the record; what is wrong lies in a field's content or in
    // the leader. Position 52 is the first indicator of 150, 55 its first subfield code, 49 the
    // start of 001.
    const struct
    {
        size_t At;
        std::string Bytes;
        std::string Reason;
    } cases[] = {
        {52, "  x\x1F" "abc", "field 150 has text before its first subfield"},
        {52, "  \x1F\x1F" "abc", "a subfield of field 150 has no code"},
        {52, "\x01", "field 150 has an indicator that is not a printable ASCII character"},
        {55, "\x01", "field 150 has a subfield code that is not a printable ASCII character"},
        {49, "f\x1F", "field 001 holds a control character"},
        {5, "\x01", "its leader is not 24 ASCII characters"},
    };
    // A field of one byte and its terminator: its length in the directory
    // (at 39) and the terminator.
    std::string tooShort = good;
    // The directory entry of 150 starts at 24 + 12 = 36 and its length follows the three letters
    // of the tag. The field shrinks to a blank at 52 and a terminator at 53. The six bytes from 54
    // to 59 then belong to no field, yet the record as a whole still holds together and reading
    // does not end in an error.
    tooShort.replace(39, 4, "0002").replace(53, 1, "\x1E");
    for (const auto& c : cases)
    {
        std::string bytes = good;
        bytes.replace(c.At, c.Bytes.size(), c.Bytes);
        const Read read = ReadAll(bytes);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
        ASSERT_EQ(read.Result.Unreadable.size(), 1u) << c.Reason;
        EXPECT_NE(read.Result.Unreadable[0].Reason.find(c.Reason), std::string::npos)
            << read.Result.Unreadable[0].Reason;
        EXPECT_TRUE(read.Records.empty());
    }
    const Read read = ReadAll(tooShort);
    ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
    ASSERT_EQ(read.Result.Unreadable.size(), 1u);
    EXPECT_EQ(read.Result.Unreadable[0].Reason, "field 150 is too short for its two indicators");
}

TEST(MarcRecordTest, BrokenIso2709EndsReadingWithWhereAndWhat)
{
    const std::vector<MarcRecord> records = {SmallRecord(), AwkwardRecords()[1]};
    const std::string whole = Iso2709(records);
    // Size of the first record, 65 bytes, and so also the place where the second one starts.
    const size_t first = MarcRecordBytes(records[0]);

    // Cut at every length: what comes before the cut stands, the cut record
    // is an error that names it, nothing is read beyond the bytes.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        const std::string bytes = whole.substr(0, cut);
        const Read read = ReadAll(bytes);
        // A cut exactly between the records leaves a complete file of one record, which is no
        // error.
        if (cut == first)
        {
            EXPECT_TRUE(read.Result.Ok) << cut;
            EXPECT_EQ(read.Records.size(), 1u);
            continue;
        }
        EXPECT_FALSE(read.Result.Ok) << cut;
        EXPECT_EQ(read.Records.size(), cut > first ? 1u : 0u) << cut;
        // Past byte 65 the second record is named. From 5 bytes on, the digits of the length are
        // enough to recognize ISO 2709, and the first record is named. With fewer the file is
        // either empty (0) or not recognized (1 to 4), and both messages start with "the file is".
        const std::string where = cut > first ? "record 2 at byte 65: " : cut >= 5 ? "record 1 at byte 0: " : "the file is";
        EXPECT_EQ(read.Result.Error.rfind(where, 0), 0u) << read.Result.Error;
    }
    // Line ends between and after records are passed over.
    const Read lines = ReadAll(whole.substr(0, first) + "\r\n" + whole.substr(first) + "\n");
    EXPECT_TRUE(lines.Result.Ok) << lines.Result.Error;
    EXPECT_EQ(lines.Records.size(), 2u);

    // The place in an error is where the reader looked, not where the byte was changed. Length 64
    // makes it look for the record terminator at byte 63, base address 37 for the directory's end
    // at 36, and a 150 of 11 bytes, from 49 + 3 = 52, for its terminator at 62. Base address 48
    // leaves 48 - 24 - 1 = 23 bytes of directory, no multiple of the 12 an entry takes.
    const struct
    {
        size_t At;
        std::string Bytes;
        std::string Error;
    } cases[] = {
        {0, "00064", "record 1 at byte 63: the record does not end with a record terminator"},
        {0, "00066", "record 1 at byte 65: the record does not end with a record terminator"},
        {0, "0006x", "the file is neither ISO 2709 nor MARCXML"},
        {0, "00026", "record 1 at byte 25: the record does not end with a record terminator"},
        {0, "00010", "record 1 at byte 0: the record length 10 is too short for a record"},
        {0, "99999", "record 1 at byte 0: the record is cut short: its length is 99999 bytes, the file ends after " +
                         std::to_string(whole.size())},
        {10, "1", "record 1 at byte 10: the leader does not give two indicators and subfield codes of two bytes"},
        {20, "5500", "record 1 at byte 20: the leader's entry map is not 4500"},
        {12, "0004x", "record 1 at byte 12: the base address is not five digits"},
        {12, "00024", "record 1 at byte 12: the base address 24 lies outside the record"},
        {12, "00065", "record 1 at byte 12: the base address 65 lies outside the record"},
        {12, "00048", "record 1 at byte 24: the directory is not a whole number of entries"},
        {12, "00037", "record 1 at byte 36: the directory does not end with a field terminator"},
        {39, "0099", "record 1 at byte 36: field 150 lies outside the record"},
        {39, "0000", "record 1 at byte 36: field 150 lies outside the record"},
        {43, "00010", "record 1 at byte 36: field 150 lies outside the record"},
        {43, "99999", "record 1 at byte 36: field 150 lies outside the record"},
        {43, "0000x", "record 1 at byte 36: the directory entry of field 150 is not digits"},
        {39, "0011", "record 1 at byte 62: field 150 does not end with a field terminator"},
        {first + 3, "x", "record 2 at byte 65: the record length is not five digits"},
        {24, "00!", "record 1 at byte 24: a directory entry's tag is not three letters or digits"},
    };
    for (const auto& c : cases)
    {
        std::string bytes = whole;
        // Takes out as many bytes as it puts in, so the file keeps its size, which the message for
        // length 99999 quotes.
        bytes.replace(c.At, c.Bytes.size(), c.Bytes);
        const Read read = ReadAll(bytes);
        EXPECT_FALSE(read.Result.Ok) << c.Error;
        EXPECT_EQ(read.Result.Error, c.Error);
        // The one case past byte 65 spoils the length of the second record, when the first has
        // been handed on. In the other cases the first record is the broken one and the whole
        // second record behind it is not reached.
        EXPECT_EQ(read.Records.size(), c.At > first ? 1u : 0u) << c.Error;
    }
}

TEST(MarcRecordTest, MarcXmlIsReadByItsNamespaceInAnyForm)
{
    // The elements carry a prefix, the leader stands between line breaks, one value mixes CDATA,
    // an entity and a character reference, and the 680 has neither indicators nor subfields. The
    // reader must go by the namespace, whatever the prefix.
    const std::string prefixed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- exported -->\n"
                                 "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"\n"
                                 "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                 "<marc:record type=\"Authority\">\n"
                                 "  <marc:leader>\n    00000nz  a2200000n  4500\n  </marc:leader>\n"
                                 "  <marc:controlfield tag=\"001\">p1</marc:controlfield>\n"
                                 "  <marc:datafield tag=\"150\" ind1=\" \" ind2=\"0\">"
                                 "<marc:subfield code=\"a\"><![CDATA[a <b>]]> &amp; &#x10D;</marc:subfield>"
                                 "<marc:subfield code=\"x\"/></marc:datafield>\n"
                                 "  <marc:datafield tag=\"680\"/>\n"
                                 "</marc:record>\n"
                                 "</marc:collection>\n";
    const Read read = ReadAll(prefixed);
    ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
    ASSERT_EQ(read.Records.size(), 1u);
    // Indicators that are not given come back as blanks, an empty subfield element as an empty
    // value, and the pieces of $a as one joined text.
    EXPECT_TRUE(read.Records[0].Fields ==
                Record({Control("001", "p1"), Data("150", ' ', '0', {{'a', "a <b> & \xC4\x8D"}, {'x', ""}}),
                        Data("680", ' ', ' ', {})})
                    .Fields)
        << Dump(read.Records[0]);
    // White space round the leader is dropped. The zeros for length and base address stay, because
    // reading does not work them out as writing does.
    EXPECT_EQ(read.Records[0].Leader, "00000nz  a2200000n  4500");

    // A record alone, in the default namespace; blank Leader/09 is UTF-8 here too.
    const Read single = ReadAll("<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nz   2200000n  4500"
                                "</leader><controlfield tag=\"001\">s1</controlfield></record>");
    ASSERT_TRUE(single.Result.Ok) << single.Result.Error;
    ASSERT_EQ(single.Records.size(), 1u);
    EXPECT_EQ(single.Records[0].Leader, "00000nz  a2200000n  4500");
    EXPECT_EQ(single.Records[0].Fields[0].Data, "s1");

    // A collection without records is a valid file with nothing in it, unlike a file of no bytes,
    // which is an error.
    const Read none = ReadAll("<collection xmlns='http://www.loc.gov/MARC21/slim'/>");
    EXPECT_TRUE(none.Result.Ok) << none.Result.Error;
    EXPECT_TRUE(none.Records.empty());
}

TEST(MarcRecordTest, BrokenOrForeignXmlEndsReadingWithTheLine)
{
    const std::string head = "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n";
    const std::string good = "<record><leader>00000nz  a2200000n  4500</leader>"
                             "<controlfield tag=\"001\">g1</controlfield></record>\n";
    TempDir dir;
    // A file with a known text that some cases point to from a document type declaration. Its path
    // is real, so a reader that followed the reference would find the text, and the search in the
    // dumped records would show it.
    const auto secret = dir.Write("secret.txt", "SECRET");
    const struct
    {
        std::string Bytes;
        // The start of the message. Where the parser's own wording follows, some cases give the
        // line alone.
        std::string Error;
        // The most records that may have been handed on before the error, not an exact count.
        size_t Records;
    } cases[] = {
        {"", "the file is empty", 0},
        {" \n ", "the file is empty", 0},
        {"hello", "the file is neither ISO 2709 nor MARCXML", 0},
        {"<", "line 1: ", 0},
        {head + good + "<record><leader>x</lead></record>", "line 3: Opening and ending tag mismatch", 1},
        {head + good + good, "line 3: ", 2},
        {"<html><body/></html>", "line 1: this is not MARCXML: its element <html> is not in the namespace "
                                 "http://www.loc.gov/MARC21/slim", 0},
        {"<collection><record/></collection>", "line 1: this is not MARCXML: its element <collection> is not in", 0},
        {"<leader xmlns=\"http://www.loc.gov/MARC21/slim\"/>", "line 1: this is not MARCXML: the document is <leader>",
         0},
        {head + good + "<record><leader>00000nz  a2200000n  4500</leader>\n<note xmlns=\"\"/></record>",
         "line 4: <note> is not an element of MARCXML", 1},
        {head + "<record><datafield tag=\"150\"><controlfield tag=\"001\"/></datafield></record>",
         "line 2: <controlfield> in a data field, where a subfield should be", 0},
        {head + "<record><leader><subfield code=\"a\"/></leader></record>", "line 2: <subfield> inside a value", 0},
        {head + "<record>stray</record></collection>", "line 2: text outside a field", 0},
        {head + "<datafield tag=\"150\"/>", "line 2: <datafield> where a record should be", 0},
        {head + "<record><foo/></record>", "line 2: <foo> in a record, where a leader or a field should be", 0},
        // Nothing outside is fetched and no entity is expanded.
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE collection [<!ENTITY s SYSTEM \"file://" + secret.string() +
             "\">]>\n" + head + "<record><controlfield tag=\"001\">&s;</controlfield></record></collection>",
         "line 2: the document has a document type declaration, which MARCXML does not use", 0},
        {"<!DOCTYPE collection SYSTEM \"http://example.invalid/marc.dtd\">" + head + "</collection>",
         "line 1: the document has a document type declaration", 0},
        // Were the file loaded, its text would be a syntax error of its own.
        {"<!DOCTYPE collection SYSTEM \"file://" + secret.string() + "\">\n" + head + "</collection>",
         "line 1: the document has a document type declaration", 0},
        {head + "<record><controlfield tag=\"001\">&nbsp;</controlfield></record></collection>",
         "line 2: Entity 'nbsp' not defined", 0},
        {head + "<record><controlfield tag=\"001\">&#1;</controlfield></record></collection>", "line 2: ", 0},
    };
    for (const auto& c : cases)
    {
        const Read read = ReadAll(c.Bytes);
        EXPECT_FALSE(read.Result.Ok) << c.Bytes;
        EXPECT_EQ(read.Result.Error.rfind(c.Error, 0), 0u) << read.Result.Error << "\n" << c.Bytes;
        // What comes before the error stands, as far as the parser
        // handed it on before it met the error.
        EXPECT_LE(read.Records.size(), c.Records) << c.Bytes;
        for (const MarcRecord& record : read.Records)
            EXPECT_EQ(Dump(record).find("SECRET"), std::string::npos);
    }

    // Cut at every length, a document is an error until its end tag is whole.
    const std::string whole = MarcXml({SmallRecord(), AwkwardRecords()[1]});
    // One past the last closing bracket: the line break after it may be missing. The cuts start at
    // 1, since a file of no bytes gives an error that names no line.
    const size_t end = whole.rfind('>') + 1;
    for (size_t cut = 1; cut < whole.size(); ++cut)
    {
        const Read read = ReadAll(whole.substr(0, cut));
        EXPECT_EQ(read.Result.Ok, cut >= end) << cut << ": " << read.Result.Error;
        // rfind from position 0 tests the start of the text alone: 0 means that the error begins
        // with "line ", and npos is what the empty error of a good reading gives.
        EXPECT_EQ(read.Result.Error.rfind("line ", 0), cut >= end ? std::string::npos : 0u) << read.Result.Error;
        EXPECT_LE(read.Records.size(), 2u);
    }

    // The parser meets an error a little ahead of the records it hands on;
    // those well before it are taken.
    std::string many = head;
    for (int i = 0; i < 100; ++i)
        many += good;
    const Read read = ReadAll(many + "<record><leader>x</lead></record></collection>");
    EXPECT_EQ(read.Result.Error.rfind("line 102: Opening and ending tag mismatch", 0), 0u) << read.Result.Error;
    EXPECT_GT(read.Records.size(), 80u);
    EXPECT_LE(read.Records.size(), 100u);
}

TEST(MarcRecordTest, MarcXmlRecordsThatCannotBeUsedAreListed)
{
    const std::string leader = "<leader>00000nz  a2200000n  4500</leader>";
    // This r1 must be reported in each case, also where the 001 comes after what makes the record
    // unusable, as with two leaders.
    const std::string id = "<controlfield tag=\"001\">r1</controlfield>";
    // An accented letter is refused as an indicator, since it is two bytes in UTF-8 and an
    // indicator has one. The field of 9997 letters adds 2 indicators, a delimiter, a code and a
    // terminator, 10002 bytes, while the four digits of a directory entry reach 9999.
    const struct
    {
        std::string Record;
        std::string Reason;
    } cases[] = {
        {id, "it has no leader"},
        {leader + leader + id, "it has two leaders"},
        {"<leader>00000nz  a2200000n</leader>" + id, "its leader is not 24 ASCII characters"},
        {leader + id + "<controlfield tag=\"150\">x</controlfield>", "the control field 150 has the tag of a data field"},
        {leader + id + "<datafield tag=\"008\" ind1=\" \" ind2=\" \"/>", "the data field 008 has the tag of a control"},
        {leader + id + "<datafield tag=\"15\"/>", "it has a field whose tag is not three letters or digits"},
        {leader + id + "<datafield tag=\"150\" ind1=\"10\"/>", "field 150 has an indicator that is not one character"},
        {leader + id + "<datafield tag=\"150\" ind1=\"\xC3\xA9\"/>", "field 150 has an indicator that is not one"},
        {leader + id + "<datafield tag=\"150\"><subfield code=\"ab\">x</subfield></datafield>",
         "a subfield of field 150 has a code that is not one character"},
        {leader + id + "<datafield tag=\"150\"><subfield code=\" \">x</subfield></datafield>",
         "field 150 has a subfield code that is not a printable ASCII character"},
        {leader + id + "<datafield tag=\"150\"><subfield code=\"a\">" + std::string(9997, 'x') +
             "</subfield></datafield>",
         "field 150 takes 10002 bytes, more than a field can hold"},
        {leader + id + [] {
             std::string fields;
             // Each field takes 9000 + 5 bytes and stays within the limit for a field, but the
             // record passes the 99999 that its five digits of length can tell: 24 for the leader,
             // 13 * 12 + 1 for the directory, 3 for 001, 12 * 9005 for these and 1 terminator make
             // 108245.
             for (int i = 0; i < 12; ++i)
                 fields += "<datafield tag=\"680\"><subfield code=\"a\">" + std::string(9000, 'y') +
                           "</subfield></datafield>";
             return fields;
         }(),
         "it takes 108245 bytes, more than a record can hold"},
    };
    for (const auto& c : cases)
    {
        // A good record follows in the same collection; getting it shows that the unusable one was
        // skipped and did not end the reading.
        const std::string xml = "<collection xmlns=\"http://www.loc.gov/MARC21/slim\"><record>" + c.Record +
                                "</record><record>" + leader + "<controlfield tag=\"001\">ok</controlfield>" +
                                "</record></collection>";
        const Read read = ReadAll(xml);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
        ASSERT_EQ(read.Result.Unreadable.size(), 1u) << c.Reason;
        EXPECT_EQ(read.Result.Unreadable[0].Number, 1u);
        EXPECT_EQ(read.Result.Unreadable[0].Id, "r1");
        EXPECT_EQ(read.Result.Unreadable[0].Reason.rfind(c.Reason, 0), 0u) << read.Result.Unreadable[0].Reason;
        ASSERT_EQ(read.Records.size(), 1u);
        EXPECT_EQ(read.Records[0].Fields[0].Data, "ok");
    }
}

TEST(MarcRecordTest, TakeStopsReading)
{
    const std::vector<MarcRecord> records = AwkwardRecords();
    for (const std::string& bytes : {Iso2709(records), MarcXml(records)})
    {
        size_t taken = 0;
        // The callback returns true for the first record (1 < 2) and false for the second (2 < 2),
        // with two more records left. Stopping this way is not an error, and no third call may
        // come.
        const MarcReadResult result = ReadMarcRecords(bytes, [&](MarcRecord&) { return ++taken < 2; });
        EXPECT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(taken, 2u);
    }
}

// Text may break its line, as MARCXML written by hand or pretty-printed does:
// the record is handed on with the break, for its reader to decide.
TEST(MarcRecordTest, AValueThatBreaksItsLineIsHandedOn)
{
    std::string iso;
    // IsMarcValue refuses a value with line breaks, yet the writer puts it out and the reader does
    // not list the record, as it does for other control characters.
    AppendIso2709(Record({Control("001", "r1"), Data("150", ' ', ' ', {{'a', "two\nlines\r\n"}})}), iso);
    const std::string xml = "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nz  a2200000n  4500</leader>"
                            "<datafield tag=\"150\" ind1=\" \" ind2=\" \"><subfield code=\"a\">two\nlines\r\n"
                            "</subfield></datafield></record>";
    for (const std::string& bytes : {iso, xml})
    {
        const Read read = ReadAll(bytes);
        ASSERT_TRUE(read.Result.Ok) << read.Result.Error;
        EXPECT_TRUE(read.Result.Unreadable.empty());
        // The XML has no 001 and the ISO 2709 record has one, so the 150 is reached as the last
        // field in both. Nine characters cover "two", the break and "lines"; what follows differs
        // between the forms and is left out.
        ASSERT_EQ(read.Records.size(), 1u);
        // XML reads a CR LF as a line feed.
        EXPECT_EQ(read.Records[0].Fields.back().Subfields[0].Value.substr(0, 9), "two\nlines");
    }
}
