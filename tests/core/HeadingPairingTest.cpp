// The pairing of two versions' headings that the merge and the identifier
// registry share.

#include "core/HeadingPairing.h"

#include "RecordList.h"

#include <gtest/gtest.h>

// Namesakes under one parent whose order changed and whose references
// changed too: their English labels pair them, not their order.
TEST(HeadingPairing, NamesakesPairByTheirEnglishLabelBeforeTheirOrder)
{
    const ThesaurusHeadings base = ParseLines({"^_P", "^.^_Dějiny^cHistory^aX", "^.^_Dějiny^cStory^aY"});
    const ThesaurusHeadings side = ParseLines({"^_P", "^.^_Dějiny^cStory^aY2", "^.^_Dějiny^cHistory^aX2"});
    EXPECT_EQ(PairHeadings(base.Headings, side.Headings), (std::vector<int32_t>{0, 2, 1}));
    // Moved elsewhere together, the same.
    const ThesaurusHeadings moved = ParseLines({"^_P", "^_Q", "^.^_Dějiny^cStory", "^.^_Dějiny^cHistory"});
    EXPECT_EQ(PairHeadings(base.Headings, moved.Headings), (std::vector<int32_t>{0, -1, 2, 1}));
    // English labels alike, then the references tell them apart.
    const ThesaurusHeadings refs = ParseLines({"^_P", "^.^_Dějiny^cHistory^aX", "^.^_Dějiny^cHistory^aY"});
    const ThesaurusHeadings refsMoved = ParseLines({"^_Q", "^.^_Dějiny^cHistory^aY", "^.^_Dějiny^cHistory^aX"});
    EXPECT_EQ(PairHeadings(refs.Headings, refsMoved.Headings), (std::vector<int32_t>{-1, 2, 1}));
}

// One namesake moved away: the one that stayed keeps its pair, under its
// parent first, whatever the order of the side.
TEST(HeadingPairing, NamesakeUnderTheSameParentFirst)
{
    const ThesaurusHeadings base = ParseLines({"^_P", "^.^_X", "^_Q", "^.^_X"});
    const ThesaurusHeadings side = ParseLines({"^_X", "^_Q", "^_P", "^.^_X"});
    EXPECT_EQ(PairHeadings(base.Headings, side.Headings), (std::vector<int32_t>{3, 2, 0, 1}));
}
