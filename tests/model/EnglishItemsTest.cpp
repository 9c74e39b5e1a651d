// The English items carry their headings' records without owning them: the
// English tree deletes no record, whichever way its items are deleted, and
// each record stays its Czech item's.

#include "Harness.h"

class EnglishItemsTest : public MainWindowTest
{
};

TEST_F(EnglishItemsTest, DeletingEnglishItemsLeavesTheRecordsToTheCzechTree)
{
    const std::string text = "^_a^ca-en\r\n^.^_a1^ca1-en\r\n^.^.^_a11^ca11-en\r\n^_b^cb-en\r\n";
    LoadLines(text);
    ExpectTreesPaired(CzTree->GetRootItem());
    const ItemData* a1 = CzTree->Record(Cz("a1"));
    const ItemData* b = CzTree->Record(Cz("b"));
    ASSERT_EQ(EnTree->Record(a1->EnId), a1);

    EnTree->DeleteChildren(CzTree->Record(Cz("a"))->EnId);
    EnTree->Delete(b->EnId);
    EXPECT_EQ(a1->CzId(), Cz("a1"));
    EXPECT_EQ(a1->EnLabel.View(), "a1-en");
    EXPECT_EQ(CzTree->Record(Cz("a11"))->EnLabel.View(), "a11-en");
    EXPECT_EQ(b->CzId(), Cz("b"));
    EXPECT_EQ(b->EnLabel.View(), "b-en");

    // The records left are all the Czech tree's: the file comes back whole.
    EnTree->DeleteAllItems();
    EXPECT_EQ(EnTree->GetCount(), 0u);
    EXPECT_EQ(DocumentText(), text);
}
