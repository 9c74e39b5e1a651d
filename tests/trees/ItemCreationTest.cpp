// New Child and Sibling headings, and Delete with its upkeep of the result
// and history lists.

#include "Harness.h"

#include "model/TreeSync.h"
#include "search/ResultsFrame.h"

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace
{

// Answers any modal dialog with No and fails the test: for commands that must not ask.
class NoDialogExpected : public wxModalDialogHook
{
public:
    NoDialogExpected() { Register(); }
    ~NoDialogExpected() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle();
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}
};

// The question before a recursive delete, answered with the given button.
class ExpectDeleteQuestion : public wxExpectModalBase<wxMessageDialog, ExpectDeleteQuestion>
{
public:
    explicit ExpectDeleteQuestion(int answer) : answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Item Has children.\n Delete them recursively?");
        EXPECT_EQ(dialog->GetTitle(), "Attention");
        const long style = dialog->GetMessageDialogStyle();
        EXPECT_EQ(style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        return answer;
    }

private:
    int answer;
};

// Every Czech item and its English item point at each other through the
// record, and stand under corresponding parents with the same texts.
void ExpectPaired(const wxTreeItemId& czParent)
{
    const ItemData* parent = CzTree->Record(czParent);
    const std::vector<wxTreeItemId> cz = ChildrenOf(*CzTree, czParent);
    ASSERT_EQ(cz.size(), EnTree->GetChildrenCount(parent->EnId, false)) << parent->CzLabel;
    for (const wxTreeItemId& item : cz)
    {
        const ItemData* record = CzTree->Record(item);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->CzId, item);
        ASSERT_TRUE(record->EnId.IsOk()) << record->CzLabel;
        auto* link = dynamic_cast<PItemData*>(EnTree->GetItemData(record->EnId));
        ASSERT_NE(link, nullptr) << record->CzLabel;
        EXPECT_EQ(link->Data, record) << record->CzLabel;
        EXPECT_EQ(EnTree->GetItemParent(record->EnId), parent->EnId) << record->CzLabel;
        EXPECT_EQ(CzTree->GetItemText(item), record->CzLabel);
        EXPECT_EQ(EnTree->GetItemText(record->EnId), record->EnLabel);
        ExpectPaired(item);
    }
}

} // namespace

class ItemCreation : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LoadLines("^_A^cEA\n"
                  "^.^_A1^cEA1\n"
                  "^.^.^_A11^cEA11\n"
                  "^.^_A2^cEA2\n"
                  "^_B^cEB\n"
                  "^_C^cEC\n");
    }

    // The heading created by the last New command, with its label edit cancelled.
    ItemData* NewHeading(const wxTreeItemId& item)
    {
        EXPECT_NE(CzTree->GetEditControl(), nullptr) << "no label edit started";
        CzTree->EndEditLabel(item, true);
        Pump(20);
        return CzTree->Record(item);
    }

    // Result and history entries naming the given headings, in this order.
    void FillLists(const std::vector<const char*>& labels)
    {
        FoundListBox->Clear();
        HistoryListBox->Clear();
        for (const char* label : labels)
        {
            FoundListBox->Append(label, new TreeItemClientData(Cz(label)));
            HistoryListBox->Append(label, new TreeItemClientData(Cz(label)));
        }
    }
};

TEST_F(ItemCreation, ChildComesFirstInBothTrees)
{
    TreeCommand(ID_NewChild, Cz("A"));
    const wxTreeItemId first = ChildrenOf(*CzTree, Cz("A")).front();
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"", "A1", "A2"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"", "EA1", "EA2"}));
    EXPECT_TRUE(CzTree->IsVisible(first));
    EXPECT_TRUE(CzTree->Modified);

    // Cancelling the label edit keeps the heading, with empty labels.
    const ItemData* record = NewHeading(first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CzLabel, "");
    EXPECT_EQ(record->EnLabel, "");
    EXPECT_EQ(record->CzSee + record->CzAlso + record->EnSee + record->EnAlso, "");
    EXPECT_EQ(record->ListPos, -1);
    EXPECT_TRUE(EnTree->IsVisible(record->EnId));
    EXPECT_EQ(EnTree->GetItemParent(record->EnId), Rec("A")->EnId);
    ExpectPaired(CzTree->GetRootItem());
}

TEST_F(ItemCreation, SiblingComesDirectlyAfterInBothTrees)
{
    TreeCommand(ID_NewSibling, Cz("A1"));
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1", "", "A2"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1", "", "EA2"}));
    NewHeading(ChildrenOf(*CzTree, Cz("A"))[1]);

    // After the last top-level heading too.
    TreeCommand(ID_NewSibling, Cz("C"));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"A", "B", "C", ""}));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"EA", "EB", "EC", ""}));
    NewHeading(ChildrenOf(*CzTree, CzTree->GetRootItem())[3]);
    EXPECT_TRUE(CzTree->Modified);
    ExpectPaired(CzTree->GetRootItem());
}

TEST_F(ItemCreation, ChildOfRootIsTheFirstTopLevelHeading)
{
    TreeCommand(ID_NewChild, CzTree->GetRootItem());
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"", "A", "B", "C"}));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"", "EA", "EB", "EC"}));
    NewHeading(ChildrenOf(*CzTree, CzTree->GetRootItem())[0]);
    ExpectPaired(CzTree->GetRootItem());
}

TEST_F(ItemCreation, LeafIsDeletedWithoutAsking)
{
    FillLists({"B", "A2", "C", "A2"});
    {
        NoDialogExpected noDialog;
        TreeCommand(ID_DeleteItem, Cz("A2"));
    }
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1"}));
    EXPECT_EQ(EnTree->GetCount(), CzTree->GetCount());
    EXPECT_TRUE(CzTree->Modified);
    EXPECT_EQ(CzTree->GetSelection(), Cz("A"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("A")->EnId);
    EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B", "C"}));
    // Selecting the parent adds it to the history.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"B", "C", "A"}));
    ExpectPaired(CzTree->GetRootItem());
}

TEST_F(ItemCreation, DeletingChildrenAsksFirst)
{
    FillLists({"A11", "B", "A1", "A"});
    const size_t count = CzTree->GetCount();
    // No, and Escape or the close box (Cancel), delete nothing.
    for (const int answer : {wxID_NO, wxID_CANCEL})
    {
        wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), ExpectDeleteQuestion(answer));
        EXPECT_EQ(CzTree->GetCount(), count) << answer;
        EXPECT_EQ(EnTree->GetCount(), count) << answer;
        EXPECT_EQ(CzChildren(Cz("A1")), (std::vector<wxString>{"A11"}));
        EXPECT_FALSE(CzTree->Modified);
        EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"A11", "B", "A1", "A"}));
        EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"A11", "B", "A1", "A"}));
    }

    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"B", "C"}));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"EB", "EC"}));
    EXPECT_EQ(CzTree->GetCount(), 3u);
    EXPECT_EQ(EnTree->GetCount(), 3u);
    EXPECT_TRUE(CzTree->Modified);
    EXPECT_EQ(CzTree->GetSelection(), CzTree->GetRootItem());
    EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B"}));
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"B", "/"}));
    EXPECT_EQ(EntryItem(FoundListBox, 0), Cz("B"));
    ExpectPaired(CzTree->GetRootItem());
}

TEST_F(ItemCreation, FastDeleteEmptiesTheListsEvenOnNo)
{
    Command(ID_FastDelete, true);
    ASSERT_TRUE(CzTree->FastDelete);
    FillLists({"B", "A1"});
    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(FoundListBox->GetCount(), 0u);
    EXPECT_EQ(HistoryListBox->GetCount(), 0u);
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"A", "B", "C"}));
    EXPECT_FALSE(CzTree->Modified);

    FillLists({"B", "A1"});
    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"B", "C"}));
    EXPECT_EQ(FoundListBox->GetCount(), 0u);
    // Only the parent shown afterwards.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"/"}));
    ExpectPaired(CzTree->GetRootItem());
}
