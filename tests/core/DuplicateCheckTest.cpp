// Duplicate texts among the chosen fields of a heading list.

#include "RecordList.h"

#include "ThesaurusGenerator.h"
#include "core/DuplicateCheck.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{

// "index:text" per entry.
std::vector<std::string> Duplicates(const RecordList& headings, const FieldSelection& selection,
                                    FileEncoding encoding = FileEncoding::Utf8)
{
    std::vector<std::string> found;
    for (const DuplicateEntry& entry : FindDuplicates(headings.List, selection, encoding))
        found.push_back(std::to_string(entry.Heading) + ":" + std::string(entry.Text));
    return found;
}

FieldSelection Fields(const std::string& which)
{
    FieldSelection s;
    for (char c : which)
        switch (c)
        {
            case 'L': s.CzLabel = true; break;
            case 'S': s.CzSee = true; break;
            case 'A': s.CzAlso = true; break;
            case 'l': s.EnLabel = true; break;
            case 's': s.EnSee = true; break;
            case 'a': s.EnAlso = true; break;
        }
    return s;
}

using Found = std::vector<std::string>;

} // namespace

TEST(FindDuplicates, RunsOfEqualTextsInTextOrderThenListOrder)
{
    const RecordList headings{
        "_river^cbank^aside",    // 0
        "_River^criver^ariver",  // 1
        "_river ^c^aside",       // 2
        "_lake^c^bx^bx",         // 3
        "_river^cbank^bx",       // 4
        "_lake^cpond^dside",     // 5
        "_^c",                   // 6
        "_^c^a^a",               // 7: empty label, empty See lines
    };
    struct Case
    {
        const char* Fields;
        Found Expected;
    };
    const Case cases[] = {
        // Case and blanks count; equal labels in list order under their text.
        {"L", {"6:", "7:", "3:lake", "5:lake", "0:river", "4:river"}},
        // Empty labels count, empty reference lines never do.
        {"l", {"2:", "3:", "6:", "7:", "0:bank", "4:bank"}},
        {"S", {"0:side", "2:side"}},
        // The fields form one pool: a label equals a See line.
        {"lS", {"2:", "3:", "6:", "7:", "0:bank", "4:bank", "1:river", "1:river", "0:side", "2:side"}},
        // A line twice in one heading lists the heading twice.
        {"A", {"3:x", "3:x", "4:x"}},
        // Languages mix when both are chosen.
        {"Ll", {"2:", "3:", "6:", "6:", "7:", "7:", "0:bank", "4:bank", "3:lake", "5:lake", "0:river", "1:river",
                "4:river"}},
        {"Ss", {"0:side", "2:side", "5:side"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Duplicates(headings, Fields(c.Fields)), c.Expected) << c.Fields;
}

TEST(FindDuplicates, SortsInTheBytesOfTheDocumentsEncoding)
{
    // Š is 0x8A and á 0xE1 in Windows-1250, the other way round by code point.
    const RecordList headings{"_\xC3\xA1", "_\xC5\xA0", "_\xC3\xA1", "_\xC5\xA0", "_z", "_z"};
    const Found utf8{"4:z", "5:z", "0:\xC3\xA1", "2:\xC3\xA1", "1:\xC5\xA0", "3:\xC5\xA0"};
    const Found cp1250{"4:z", "5:z", "1:\xC5\xA0", "3:\xC5\xA0", "0:\xC3\xA1", "2:\xC3\xA1"};
    EXPECT_EQ(Duplicates(headings, Fields("L")), utf8);
    EXPECT_EQ(Duplicates(headings, Fields("L"), FileEncoding::Windows1250), cp1250);
}

TEST(FindDuplicates, LinesSplitAtEveryLineEnd)
{
    RecordList headings{};
    headings.Add({}).CzAlso = "a\r\nb\r\rb\n\na";
    EXPECT_EQ(Duplicates(headings, Fields("A")), (Found{"0:a", "0:a", "0:b", "0:b"}));
    EXPECT_TRUE(Duplicates(RecordList{}, Fields("LSAlsa")).empty());
}

// A large thesaurus is checked by two threads, each counting the texts of
// half the hashes: the result is what one plain pass gives.
TEST(FindDuplicates, LargeThesaurusGivesWhatOnePlainPassGives)
{
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(GenerateThesaurus(20'000, FileEncoding::Utf8)), parsed);
    for (const FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Windows1250})
        for (const char* fields : {"LSAlsa", "La", "s"})
        {
            const FieldSelection selection = Fields(fields);
            // Every occurrence by text, in list order.
            std::map<std::string_view, std::vector<uint32_t>> occurrences;
            for (size_t i = 0; i < parsed.Headings.size(); ++i)
                ForEachSelectedText(*parsed.Headings[i].Record, selection, [&](std::string_view text) {
                    occurrences[text].push_back(static_cast<uint32_t>(i));
                });
            std::vector<std::string_view> texts;
            for (const auto& [text, where] : occurrences)
                if (where.size() > 1)
                    texts.push_back(text);
            std::stable_sort(texts.begin(), texts.end(), [encoding](std::string_view a, std::string_view b) {
                return CompareInFileOrder(a, b, encoding) < 0;
            });
            std::vector<std::pair<uint32_t, std::string_view>> expected;
            for (const std::string_view text : texts)
                for (const uint32_t heading : occurrences[text])
                    expected.emplace_back(heading, text);

            std::vector<std::pair<uint32_t, std::string_view>> found;
            for (const DuplicateEntry& entry : FindDuplicates(parsed.Headings, selection, encoding))
                found.emplace_back(entry.Heading, entry.Text);
            ASSERT_GT(expected.size(), 1000u) << fields;
            EXPECT_TRUE(found == expected) << fields << ": " << found.size() << " entries, " << expected.size()
                                           << " expected";
        }
}
