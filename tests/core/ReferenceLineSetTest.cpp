#include "core/RecordText.h"
#include "core/ReferenceLineSet.h"
#include "core/ReferenceList.h"

#include <gtest/gtest.h>

// The set answers exactly as a pass over the list does, before and after
// lines are appended, and builds the same text as AppendLine.
TEST(ReferenceLineSet, AnswersAsListContainsWhileItGrows)
{
    const char* const patterns[] = {"A", "B", "", "A*", "?", "*", "C\xC5\xBE", "C?", "x*y", "A B"};
    struct Case
    {
        std::string List;
        std::vector<std::string> Appended;
    };
    const Case cases[] = {
        {"", {}},
        {"", {"", "A"}}, // an empty line appended to an empty list leaves it empty
        {"A\r\nB\rC\xC5\xBE\n\n", {}},
        {"x1y\nA B", {"", "", "B"}},
        {"B", {"C\xC5\xBE", "A"}},
    };
    for (const Case& c : cases)
    {
        ReferenceLineSet set(c.List);
        std::string expected = c.List;
        auto compare = [&] {
            EXPECT_EQ(set.Text(), expected);
            for (const char* pattern : patterns)
                EXPECT_EQ(set.Contains(pattern), ListContains(RecordText::FromUtf8(expected), pattern))
                    << "list \"" << expected << "\", pattern \"" << pattern << "\"";
        };
        compare();
        for (const std::string& line : c.Appended)
        {
            set.Append(line);
            AppendLine(expected, line);
            compare();
        }
    }
}
