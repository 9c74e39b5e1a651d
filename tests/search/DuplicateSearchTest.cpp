// Find in the mode Duplicates: every occurrence of a text that the chosen
// fields of the chosen language hold twice or more.

#include "CheckTest.h"

#include "panels/SeeAlsoTextCtrl.h"

class DuplicateSearchTest : public CheckTest
{
protected:
    void FindDuplicates(int language, bool labels, bool see, bool also, bool subtree = false)
    {
        ChooseSearchMode(ListMode_Duplicates);
        SetSearchFields({language, labels, see, also, subtree});
        PressSearchButton(ID_FindButton);
    }

    wxString Count(int count) const { return wxString::Format(_("%d matches (duplicate)"), count); }
};

TEST_F(DuplicateSearchTest, ListsEveryOccurrenceOfTheChosenFields)
{
    LoadLines("^_\xC5\x98" "eka^criver^abank\n"
              "^.^_jezero^clake^abank^bx\n"
              "^_\xC5\x98" "eka^c^aside\n"
              "^_\xC5\x99" "eka^c^bx^bx\n"
              "^_/^c\n");
    const wxString upper = wxString::FromUTF8("\xC5\x98" "eka"), lower = wxString::FromUTF8("\xC5\x99" "eka");
    const std::vector<std::string> records = Records();
    struct Case
    {
        int Language;
        bool Labels, See, Also;
        Found Expected;
    };
    const Case cases[] = {
        // Case counts; a heading labelled "/" is no duplicate of the root.
        {0, true, false, false, {upper + " (river): " + upper, upper + " (): " + upper}},
        // Labels and See lines form one pool, sorted by bytes.
        {0, true, true, false, {upper + " (river): bank", "jezero (lake): bank", upper + " (river): " + upper,
                                upper + " (): " + upper}},
        // A line twice in one heading lists the heading twice.
        {0, false, false, true, {"jezero (lake): x", lower + " (): x", lower + " (): x"}},
        {1, true, false, false, {upper + " (): [no name]", lower + " (): [no name]", "/ (): [no name]"}},
        {1, false, true, true, {}},
    };
    for (const Case& c : cases)
    {
        FindDuplicates(c.Language, c.Labels, c.See, c.Also);
        EXPECT_EQ(Results(), c.Expected) << c.Language << c.Labels << c.See << c.Also;
        EXPECT_EQ(Status(), Count(static_cast<int>(c.Expected.size())));
    }
    EXPECT_EQ(Records(), records);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_TRUE(log->Texts(wxLOG_Message).empty());
    EXPECT_TRUE(log->Warnings().empty());

    // An entry leads to its heading.
    FindDuplicates(0, true, true, false);
    SelectEntry(FoundListBox, 1);
    EXPECT_EQ(CzTree->GetSelection(), Cz("jezero"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("jezero")->EnId);
    EXPECT_EQ(frame->CzSeePanel->GetValue(), "bank");
    EXPECT_EQ(HistoryListBox->GetString(HistoryListBox->GetCount() - 1), "jezero");
}

TEST_F(DuplicateSearchTest, SubtreeOnlyChecksBelowTheSelectedHeading)
{
    LoadLines("^_a\n"
              "^.^_b\n"
              "^.^_b\n"
              "^.^.^_a^ca1\n"
              "^_b\n");
    CzTree->SelectItem(Cz("a"));
    FindDuplicates(0, true, false, false, true);
    EXPECT_EQ(Results(), (Found{"b (): b", "b (): b"}));

    FindDuplicates(0, true, false, false, false);
    EXPECT_EQ(Results(), (Found{"a (): a", "a (a1): a", "b (): b", "b (): b", "b (): b"}));

    // Without a selected heading "Subtree only" checks the whole tree.
    CzTree->Unselect();
    ASSERT_FALSE(CzTree->GetSelection().IsOk());
    FindDuplicates(0, true, false, false, true);
    EXPECT_EQ(Results().size(), 5u);
    EXPECT_EQ(Status(), Count(5));
}
