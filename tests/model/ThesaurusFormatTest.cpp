#include "model/ThesaurusFormat.h"

#include <gtest/gtest.h>

TEST(SplitDepth, CountsPrefixAndSkipsOneCharacter)
{
    EXPECT_EQ(SplitDepth(L"^_Alpha").Depth, 0);
    EXPECT_EQ(SplitDepth(L"^_Alpha").Rest, L"_Alpha");
    EXPECT_EQ(SplitDepth(L"^.^.^_Gamma").Depth, 2);
    EXPECT_EQ(SplitDepth(L"^.^.^_Gamma").Rest, L"_Gamma");
    EXPECT_EQ(SplitDepth(L"_X").Rest, L"X");
    EXPECT_EQ(SplitDepth(L"").Rest, L"");
    EXPECT_EQ(SplitDepth(L"^.").Depth, 1);
    EXPECT_EQ(SplitDepth(L"^.").Rest, L"");
}
