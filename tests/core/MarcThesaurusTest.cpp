// A thesaurus as MARC 21 authority records and back.

#include "core/ImportedThesaurus.h"
#include "core/RecordList.h"
#include "MarcRecords.h"

#include "core/HeadingWriter.h"
#include "core/MarcThesaurus.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// The tests take a thesaurus through the MARC writer and reader and compare whole results. For
// export, parsed heading lines go through Export into memory, and the bytes are then either read
// back by Records and compared as lines of text, or imported and turned into file text that must
// equal the original. For import, records built by hand are serialized by Iso2709, and the
// headings, losses and identifiers that come out are checked. Export numbers headings by position,
// and the expected values rely on that numbering.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    // The last line gets its CR LF too, so {"^_A", "^_B"} becomes "^_A\r\n^_B\r\n"; the byte
    // comparisons with FileText depend on it.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The records of a thesaurus file's text, each heading numbered c1, c2, ...
// in file order.
struct Exported
{
    std::string Bytes;
    // What the writer could not put into a record. An entry's Heading is an index from 0, so entry
    // 0 belongs to the heading with identifier c1.
    std::vector<MarcLeftOut> LeftOut;
};

// Writes both syntaxes with the same fixed options, so that expected fields can be spelled out in
// full. A failed write fails the test but still returns the bytes gathered so far, because a fatal
// gtest assertion cannot be used in a function that returns a value.
Exported Export(const ThesaurusHeadings& file, MarcSyntax syntax, const ConceptRegistry& registry = {},
                const std::string& organization = "ABC")
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < file.Headings.size(); ++i)
        ids.push_back("c" + std::to_string(i + 1));
    MarcOptions options;
    options.Syntax = syntax;
    options.Organization = organization;
    options.Source = "kzvt";
    // A fixed time keeps the output the same on every run: it appears as 20251218000000.0 in field
    // 005 and as 251218 at the start of 008.
    options.Time = 1766016000; // 2025-12-18 00:00:00 UTC
    Exported exported;
    EXPECT_TRUE(WriteMarcRecords(file.Headings, ids, registry, options,
                                 [&](std::string_view piece) {
                                     // The output arrives in pieces that are only views, so each
                                     // is copied onto the end of Bytes.
                                     exported.Bytes.append(piece);
                                     return true;
                                 },
                                 exported.LeftOut));
    return exported;
}

// Reads the bytes back into records. A read error or an unreadable record fails the calling test,
// yet the records read until then are returned, so callers check the count before they index.
std::vector<MarcRecord> Records(const std::string& bytes)
{
    std::vector<MarcRecord> records;
    const MarcReadResult read = ReadMarcRecords(bytes, [&](MarcRecord& record) {
        records.push_back(record);
        return true;
    });
    EXPECT_TRUE(read.Ok) << read.Error;
    EXPECT_TRUE(read.Unreadable.empty());
    return records;
}

// A field as a line: "550 __ $wg$aParent$0(ABC)c1".
std::string FieldLine(const MarcField& field)
{
    // Control fields such as 001 have no indicators or subfields, so the line is only tag and
    // data: "001 c1".
    if (field.IsControl())
        return field.Tag + " " + field.Data;
    std::string line = field.Tag + " ";
    // A blank indicator is shown as an underscore to be visible in expectations: blank and '7'
    // give "750 _7".
    line += field.Indicator1 == ' ' ? '_' : field.Indicator1;
    line += field.Indicator2 == ' ' ? '_' : field.Indicator2;
    line += ' ';
    // The "$" has to be a std::string first: adding a char to a bare literal would move a pointer
    // instead of joining text.
    for (const MarcSubfield& subfield : field.Subfields)
        line += std::string("$") + subfield.Code + subfield.Value;
    return line;
}

// Keeps the order of the fields, which the tests rely on when they take the line at index 3 as the
// 008 or the last line as the final field.
std::vector<std::string> FieldLines(const MarcRecord& record)
{
    std::vector<std::string> lines;
    for (const MarcField& field : record.Fields)
        lines.push_back(FieldLine(field));
    return lines;
}

std::string Iso2709(const std::vector<MarcRecord>& records)
{
    std::string bytes;
    for (const MarcRecord& record : records)
        AppendIso2709(record, bytes);
    return bytes;
}

// Imported with a registry to keep the identifiers in.
ImportOptions Keeping()
{
    ImportOptions options;
    // Changes what becomes of a deleted record: with this set its identifier goes into the
    // registry as deprecated, without it the record is listed as a loss.
    options.KeepIds = true;
    return options;
}

} // namespace

TEST(MarcExport, EachHeadingIsAnEstablishedTopicalTerm)
{
    ConceptRegistry registry;
    registry.Add({"c9", true, "c1", "Staré", "Old"});
    // As the expected fields show, ^_ and ^c hold the Czech and English labels, ^a and ^d become
    // 450 fields, and ^b and ^e become 550 fields, the English ones marked $9eng. A leading ^.
    // puts Česko one level below Státy.
    const ThesaurusHeadings file = ParseLines({"^_Státy^aZemě^bMěsta^cStates^dCountries^eCities",
                                               "^.^_Česko^cCzechia", "^_Města"});
    const std::vector<MarcRecord> records = Records(Export(file, MarcSyntax::Iso2709, registry).Bytes);
    // Three headings and one more record for the deprecated c9 in the registry.
    ASSERT_EQ(records.size(), 4u);

    // Only the fixed parts of the leader are compared. The record length in positions 0 to 4 and
    // the base address in 12 to 16 vary with the content.
    EXPECT_EQ(records[0].Leader.substr(5, 5), "nz  a");
    EXPECT_EQ(records[0].Leader.substr(17, 7), "n  4500");
    EXPECT_EQ(FieldLines(records[0]),
              (std::vector<std::string>{"001 c1", "003 ABC", "005 20251218000000.0",
                                        "008 251218|n|anznnbabn           a ana     d", "040 __ $aABC$bcze$cABC$fkzvt",
                                        "150 __ $aStáty", "450 __ $aZemě", "450 __ $aCountries$9eng",
                                        "550 __ $aMěsta", "550 __ $aCities$9eng", "750 _7 $aStates$2kzvt"}));
    // The parent is named twice, by its label in $a and by its identifier in $0 with the
    // organization in front; $w g marks it as the broader term. The child's own record carries the
    // link, while the record of Státy does not list Česko.
    EXPECT_EQ(FieldLines(records[1]),
              (std::vector<std::string>{"001 c2", "003 ABC", "005 20251218000000.0",
                                        "008 251218|n|anznnbabn           a ana     d", "040 __ $aABC$bcze$cABC$fkzvt",
                                        "150 __ $aČesko", "550 __ $wg$aStáty$0(ABC)c1", "750 _7 $aCzechia$2kzvt"}));
    // No tracings: 008/29 not applicable; no English label: no 750.
    EXPECT_EQ(FieldLines(records[2])[3], "008 251218|n|anznnbabn           n ana     d");
    EXPECT_EQ(FieldLines(records[2]).back(), "150 __ $aMěsta");
    // A deprecated identifier is a deleted record with its last labels.
    EXPECT_EQ(records[3].Leader[5], 'd');
    // The deleted record follows those of the headings and keeps the registry's identifier c9
    // rather than a number by position.
    EXPECT_EQ(FieldLines(records[3]).front(), "001 c9");
    EXPECT_EQ(FieldLines(records[3]).back(), "750 _7 $aOld$2kzvt");
    // Field 008 has a fixed length of 40 characters, and FieldLine puts the tag and a blank, 4
    // more, before it. Index 3 is right only because 001, 003 and 005 all come first here.
    for (const MarcRecord& record : records)
        EXPECT_EQ(FieldLine(record.Fields[3]).size(), 4 + 40u);
}

TEST(MarcExport, WithoutAnOrganizationItsFieldsAreLeftOut)
{
    const ThesaurusHeadings file = ParseLines({"^_A", "^.^_B"});
    const std::vector<MarcRecord> records = Records(Export(file, MarcSyntax::MarcXml, {}, "").Bytes);
    ASSERT_EQ(records.size(), 2u);
    // Compared with an export that has an organization, 003 is gone, 040 loses $a and $c, and the
    // link to the parent is a bare "c1" instead of "(ABC)c1".
    EXPECT_EQ(FieldLines(records[1]),
              (std::vector<std::string>{"001 c2", "005 20251218000000.0",
                                        "008 251218|n|anznnbabn           a ana     d", "040 __ $bcze$fkzvt",
                                        "150 __ $aB", "550 __ $wg$aA$0c1"}));
}

TEST(MarcExport, ImportGivesTheFileBackByteForByte)
{
    const std::vector<std::vector<std::string>> cases{
        {"^_Přírodní vědy^aVěda^bTechnika^cNatural sciences^dScience^eTechnology", "^.^_Biologie^cBiology",
         "^.^.^_Zoologie^aŽivočichové^cZoology", "^.^_Chemie", "^_Technika^bPřírodní vědy^cTechnology"},
        // Empty labels, and a heading with nothing at all.
        {"^cOnly English", "^.^_Only Czech", "", "^.^aSee of no label"},
        // Namesakes under one parent and under others.
        {"^_A", "^.^_X^cFirst", "^.^_X^cSecond", "^_B", "^.^_X^cThird", "^.^.^_X"},
        // An empty line in the middle of a list, blanks inside lines, < & " '.
        {"^_A^aP^a^aQ^b  two  blanks  ^d<b>&amp;\"'^eLast"},
        // Tabs and characters from beyond the Basic Multilingual Plane.
        {"^_Tab\there^c\xF0\x9F\x93\x9A Books"},
    };
    // One heading with 600 reference lines, ^a0 to ^a299 and then ^e0 to ^e299, to show that a
    // long list comes back complete and in order.
    std::vector<std::string> longList{"^_Long"};
    for (const char* tag : {"^a", "^e"})
        for (int i = 0; i < 300; ++i)
            longList[0] += tag + std::to_string(i);
    std::vector<std::vector<std::string>> all = cases;
    all.push_back(longList);
    for (const std::vector<std::string>& lines : all)
        for (const MarcSyntax syntax : {MarcSyntax::Iso2709, MarcSyntax::MarcXml})
        {
            const std::string text = Joined(lines);
            ThesaurusHeadings file;
            ParseHeadings(std::string_view(text), file);
            const Exported exported = Export(file, syntax);
            // Checked first, since the text can only come back whole if the writer left nothing
            // out.
            EXPECT_TRUE(exported.LeftOut.empty());
            const ImportedThesaurus imported = Import(exported.Bytes);
            EXPECT_EQ(FileText(imported), text) << lines[0].substr(0, 40);
            // The message is built only when the expectation fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(imported.Losses.empty()) << ImportLossText(imported.Losses.front());
            ASSERT_EQ(imported.Ids.size(), file.Headings.size());
            // Heading i must come back with c(i + 1), so the identifiers survive as well as the
            // text, also for namesakes and headings without a label.
            for (size_t i = 0; i < imported.Ids.size(); ++i)
                EXPECT_EQ(imported.Ids[i], "c" + std::to_string(i + 1));
        }
}

TEST(MarcExport, WhatNoRecordCanHoldIsLeftOutAndListed)
{
    // An ISO 2709 directory entry has four digits for a field's length, at most 9999 bytes, so a
    // label of 10000 cannot fit.
    const std::string longLabel(10000, 'x');
    // Each of these lines fits into a field, but a record's length has only five digits. Ten lines
    // take about 91000 bytes and fit; eleven take over 100100 and pass 99999, so two of the twelve
    // are left out.
    std::string longLine(9100, 'y');
    std::string manyLines = "^_Many^cMany";
    for (int i = 0; i < 12; ++i)
        manyLines += "^a" + longLine + std::to_string(i);
    // The literal is split after \x1f because the letters of "bad" are hex digits and would be
    // read as part of the escape. That character is the ISO 2709 subfield delimiter, and \x07 is
    // not allowed in XML 1.0.
    const std::string text = Joined({"^_" + longLabel + "^aS^c" + longLabel, "^.^_Child", "^_Bell\x07^aok^a\x1f" "bad",
                                     manyLines});
    ThesaurusHeadings file;
    ParseHeadings(std::string_view(text), file);
    for (const MarcSyntax syntax : {MarcSyntax::Iso2709, MarcSyntax::MarcXml})
    {
        const Exported exported = Export(file, syntax);
        std::vector<std::pair<size_t, std::string>> leftOut;
        // Only the part before the colon is compared; a text without a colon is kept whole, since
        // find then returns npos.
        for (const MarcLeftOut& left : exported.LeftOut)
            leftOut.push_back({left.Heading, left.What.substr(0, left.What.find(':'))});
        // The same list is expected for both syntaxes, so the size limits of ISO 2709 hold for
        // MARCXML too.
        EXPECT_EQ(leftOut, (std::vector<std::pair<size_t, std::string>>{{0, "the Czech label"},
                                                                          {0, "the English label"},
                                                                          {2, "the Czech label"},
                                                                          {2, "Czech See line 2"},
                                                                          {3, "the last 2 reference lines"}}));
        std::string bytes = exported.Bytes;
        if (syntax == MarcSyntax::Iso2709)
        {
            // Every record within the limits of ISO 2709.
            for (size_t at = 0; at < bytes.size();)
            {
                // A record begins with its own total length in five digits, which is also the step
                // to the next record.
                const size_t length = std::stoul(bytes.substr(at, 5));
                EXPECT_LE(length, MaxMarcRecordBytes);
                at += length;
            }
        }
        const ImportedThesaurus imported = Import(bytes);
        // What was left out is reported by the export alone; the records that were written are
        // complete in themselves and import without loss.
        EXPECT_TRUE(imported.Losses.empty());
        // A heading that lost its labels still gets a record, so Child keeps its place beneath it
        // and the other reference lines remain.
        std::string expected = Joined({"^aS", "^.^_Child", "^aok"});
        std::string kept = "^_Many";
        for (int i = 0; i < 10; ++i)
            kept += "^a" + longLine + std::to_string(i);
        expected += kept + "^cMany\r\n";
        EXPECT_EQ(FileText(imported), expected);
    }
}

TEST(MarcImport, ForeignRecordsComeOverWithEveryLossListedOnce)
{
    // Each record brings its own kind of trouble, and the identifiers f1 to f9 tie the expected
    // losses to it. Links are given by label alone except in f4, where $0 names f1.
    const std::vector<MarcRecord> records{
        // A narrower heading before its broader one, found by the label.
        Authority("f3", {Data("150", {{'a', "Řeky"}}), Data("550", {{'w', "g"}, {'a', "Voda"}}),
                         Data("680", {{'i', "A note"}})}),
        Authority("f1", {Data("150", {{'a', "Voda"}}), Data("550", {{'w', "h"}, {'a', "Řeky"}}),
                         Data("750", {{'a', "Water"}, {'2', "lcsh"}}, '7'),
                         Data("750", {{'a', "Eau"}, {'2', "ram"}}, '7'), Data("670", {{'a', "Source"}})}),
        // Two broader terms: the first is kept.
        Authority("f4", {Data("150", {{'a', "Jezera"}, {'x', "Ochrana"}}),
                         Data("550", {{'w', "g"}, {'a', "Voda"}, {'0', "(XYZ)f1"}}),
                         Data("550", {{'w', "g"}, {'a', "Krajina"}}), Data("680", {{'i', "Another"}})}),
        // A loop: each is broader to the other.
        Authority("f5", {Data("150", {{'a', "Kruh"}}), Data("550", {{'w', "g"}, {'a', "Smyčka"}})}),
        Authority("f6", {Data("150", {{'a', "Smyčka"}}), Data("550", {{'w', "g"}, {'a', "Kruh"}})}),
        Authority("f7", {Data("150", {{'a', "Zrušeno"}})}, 'd'),
        Authority("f8", {Data("150", {{'a', "Sirotek"}}), Data("550", {{'w', "g"}, {'a', "Nikde"}}),
                         Data("450", {{'a', "Dva\nřádky"}})}),
        Authority("f9", {Data("100", {{'a', "Novák, Jan"}})}),
    };
    const ImportedThesaurus imported = Import(Iso2709(records));
    // The loop is broken where it closes: at Smyčka, which names Kruh after
    // Kruh named it.
    EXPECT_EQ(FileText(imported), Joined({"^_Voda^cWater", "^.^_Řeky", "^.^_Jezera", "^_Smyčka", "^.^_Kruh",
                                          "^_Sirotek^aDva řádky"}));
    const auto losses = LossesByKind(imported);
    using K = ImportLossKind;
    // Here and below, at() throws when a kind is absent, so a loss that was not reported fails the
    // test.
    EXPECT_EQ(losses.at(K::SecondBroader), std::vector<std::string>{
                                               "record f4: a second broader term \"Krajina\"; the first is kept"});
    EXPECT_EQ(losses.at(K::SecondLabel),
              std::vector<std::string>{"record f1: a second English label \"Eau\"; the first is kept"});
    // The loop of two records counts as one loss, because cutting a single link is enough to break
    // it.
    EXPECT_EQ(losses.at(K::BroaderLoop).size(), 1u);
    // No record is called Nikde, so Sirotek goes to the top level instead of being dropped.
    EXPECT_EQ(losses.at(K::UnknownBroader).size(), 1u);
    EXPECT_EQ(losses.at(K::DeletedRecord), std::vector<std::string>{"record f7: deleted in the catalogue, so no heading"});
    EXPECT_EQ(losses.at(K::NotTopicalTerm).size(), 1u);
    // The line break inside "Dva řádky" has become a blank, since a heading takes up one line of
    // the file.
    EXPECT_EQ(losses.at(K::ChangedText).size(), 1u);
    // Fields with no place in a heading are summed up by field, not listed by record: 680 occurs
    // in f3 and f4 and gives one line with 2 times and the first record.
    EXPECT_EQ(losses.at(K::OtherField),
              (std::vector<std::string>{"field 150 $x, 1 time (first in record f4)",
                                        "field 550 $w h, 1 time (first in record f1)",
                                        "field 670, 1 time (first in record f1)",
                                        "field 680, 2 times (first in record f3)"}));
    // The identifiers follow the order of the headings, not of the records, so f6 stands before
    // f5. The deleted f7 and the personal name f9 have no heading and no entry.
    EXPECT_EQ(imported.Ids, (std::vector<std::string>{"f1", "f3", "f4", "f6", "f5", "f8"}));

    // Kept in a registry, the deleted record is no loss: its identifier
    // stays, deprecated.
    const ImportedThesaurus keeping = Import(Iso2709(records), Keeping());
    EXPECT_EQ(LossesByKind(keeping).count(K::DeletedRecord), 0u);
    // Only the deprecated identifier is in this registry; those of the living headings are in Ids.
    ASSERT_EQ(keeping.Registry.Size(), 1u);
    EXPECT_EQ(keeping.Registry.IdAt(0), "f7");
    EXPECT_TRUE(keeping.Registry.DeprecatedAt(0));
}

TEST(MarcImport, TheRegistryKeepsTheIdentifiersAndGivesNoneAgain)
{
    // The identifiers cover a usable one, a missing one, a repeat, one with a blank, a deleted
    // one, a number far too high, and one that is not of the form c and a number.
    std::vector<MarcRecord> records{
        Authority("c2", {Data("150", {{'a', "A"}})}),
        Authority("", {Data("150", {{'a', "No number"}})}),
        Authority("c2", {Data("150", {{'a', "Same number"}})}),
        Authority("bad id", {Data("150", {{'a', "Blank"}})}),
        Authority("c5", {Data("150", {{'a', "Gone"}})}, 'd'),
        Authority("c99999999", {Data("150", {{'a', "Far"}})}),
        Authority("ph7", {Data("150", {{'a', "By hand"}})}),
    };
    const ImportedThesaurus imported = Import(Iso2709(records), Keeping());
    const auto losses = LossesByKind(imported);
    EXPECT_EQ(losses.at(ImportLossKind::DuplicateId).size(), 1u);
    EXPECT_EQ(losses.at(ImportLossKind::BadId).size(), 2u);

    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    // The registry is checked through its text, which shows that the import's output can be read
    // again. Without a readable registry the checks below would mean nothing, so a failure ends
    // the test.
    ASSERT_TRUE(ReadConceptRegistry(ImportedRegistryText(imported), registry, line, error)) << line << ": " << error;
    // A map sorts by identifier, so the comparison does not depend on the order of entries in the
    // registry.
    std::map<std::string, std::pair<bool, std::string>> entries;
    for (size_t e = 0; e < registry.Size(); ++e)
        entries[std::string(registry.IdAt(e))] = {registry.DeprecatedAt(e), std::string(registry.CzLabelAt(e))};
    // c1, c3 and c4 were never given here but may have been elsewhere: kept
    // deprecated. New headings take numbers after all of them.
    EXPECT_EQ(entries, (std::map<std::string, std::pair<bool, std::string>>{{"c1", {true, ""}},
                                                                            {"c2", {false, "A"}},
                                                                            {"c3", {true, ""}},
                                                                            {"c4", {true, ""}},
                                                                            {"c5", {true, "Gone"}},
                                                                            {"c6", {false, "No number"}},
                                                                            {"c7", {false, "Same number"}},
                                                                            {"c8", {false, "Blank"}},
                                                                            {"c9", {false, "Far"}},
                                                                            {"ph7", {false, "By hand"}}}));
    // The highest number given is c9, so the next is 10; ph7 has no part in the count.
    EXPECT_EQ(registry.NextNumber, 10u);
}

TEST(MarcImport, AChainAHundredThousandDeepIsPlacedWithoutRecursion)
{
    std::vector<MarcRecord> records;
    // Deep enough that a function calling itself once for each level would need 100000 nested
    // stack frames.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
    {
        // Heading H0 has identifier c1 and so on, one apart: H5 is c6 and names c5, which is H4,
        // as its broader term.
        std::vector<MarcField> fields{Data("150", {{'a', "H" + std::to_string(i)}})};
        if (i > 0)
            fields.push_back(Data("550", {{'w', "g"}, {'0', "c" + std::to_string(i)}}));
        records.push_back(Authority("c" + std::to_string(i + 1), std::move(fields)));
    }
    // The first is made narrower than the last: one loop around all.
    records[0].Fields.push_back(Data("550", {{'w', "g"}, {'0', "c" + std::to_string(depth)}}));
    const ImportedThesaurus imported = Import(Iso2709(records));
    // Followed from the first record, the loop closes at the second, which
    // names the first: it goes to the top, the first at the bottom.
    ASSERT_EQ(imported.Headings.size(), static_cast<size_t>(depth));
    // The walk goes from c1 to c100000, then down through c99999 to c2, whose link back to c1 is
    // the one cut. H1 is therefore on top, H2 to H99999 follow, and H0 hangs below H99999.
    EXPECT_EQ(imported.Headings.front().Record->CzLabel.View(), "H1");
    EXPECT_EQ(imported.Headings.back().Record->CzLabel.View(), "H0");
    // Depth counts from 1 at the top level, so the last heading of a single chain has a depth
    // equal to the number of headings.
    EXPECT_EQ(imported.Headings.back().Depth, depth);
    ASSERT_EQ(imported.Losses.size(), 1u);
    EXPECT_EQ(imported.Losses[0].Kind, ImportLossKind::BroaderLoop);
    // The loss names the record whose broader link was dropped, not the one where the walk began.
    EXPECT_EQ(imported.Losses[0].Subject, "c2");
}
