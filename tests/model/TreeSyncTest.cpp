// Making a heading current: both trees select it, the panels show its lists,
// the history list records it and the Undo copy is taken.

#include "Harness.h"

#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"


// Each test makes a heading current, by calling SynchronizeTrees directly or by selecting it in
// CzTree or EnTree, and checks what follows from that. One selection has to reach the partner item
// in the other tree, the four panels, the status text and HistoryListBox. CurrentDocument->Syncing
// has to be false again afterwards, and CzTree->RecordHistory true. SetUp loads seven headings,
// where each leading "^." puts a line one level deeper, and ExpectCurrent compares both trees and
// the panels with the heading's record.
class TreeSyncTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Alpha has two children, Beta with three children of its own and Gamma.
        LoadLines("^_Alpha^aAlphaSee^bDelta^cAlphaEn^dAlphaEnSee^eDeltaEn\r\n"
                  "^.^_Beta^cBetaEn\r\n"
                  "^.^.^_G1^cG1En\r\n"
                  "^.^.^_G2^aG2See^cG2En\r\n"
                  "^.^.^_G3^cG3En\r\n"
                  "^.^_Gamma^cGammaEn\r\n"
                  "^_Delta^aDeltaSee^bAlpha^cDeltaEn^eAlphaEn\r\n");
        // A line refused at loading would leave another tree than the tests count on, so it stops
        // the test here.
        ASSERT_TRUE(log->Errors().empty());
    }

    std::vector<wxString> PanelTexts() const
    {
        // The expected lists depend on this order: Czech See, Czech See Also, English See, English
        // See Also.
        return {frame->CzSeePanel->GetValue(), frame->CzAlsoPanel->GetValue(), frame->EnSeePanel->GetValue(),
                frame->EnAlsoPanel->GetValue()};
    }

    // Expects the heading to be current in both trees and the panels.
    void ExpectCurrent(const wxString& label)
    {
        const ItemData* record = Rec(label);
        // Guards the uses of record below. A failed ASSERT leaves just this helper, and the
        // calling test runs on.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(CzTree->GetSelection(), record->CzId());
        EXPECT_EQ(EnTree->GetSelection(), record->EnId);
        EXPECT_EQ(PanelTexts(),
                  (std::vector<wxString>{record->CzSee, record->CzAlso, record->EnSee, record->EnAlso}));
        EXPECT_FALSE(CurrentDocument->Syncing);
    }
};

TEST_F(TreeSyncTest, ClickInEitherTreeSelectsPartnerInOther)
{
    ClickItemLabel(EnTree, Rec("Delta")->EnId);
    // A click arrives through the event queue, so the partner's selection has to be waited for.
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetSelection() == Cz("Delta"); }));
    ExpectCurrent("Delta");
    // Delta's line has no ^d field, so the third text is empty.
    EXPECT_EQ(PanelTexts(), (std::vector<wxString>{"DeltaSee", "Alpha", "", "AlphaEn"}));

    ClickItemLabel(CzTree, Cz("Alpha"));
    ASSERT_TRUE(WaitFor([this] { return EnTree->GetSelection() == Rec("Alpha")->EnId; }));
    ExpectCurrent("Alpha");
    EXPECT_EQ(PanelTexts(), (std::vector<wxString>{"AlphaSee", "Delta", "AlphaEnSee", "DeltaEn"}));

    // Each heading was entered once, although each selection also raised an
    // event in the other tree.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Delta", "Alpha"}));
}

TEST_F(TreeSyncTest, HiddenPartnerIsRevealed)
{
    // G2 sits in collapsed branches of both trees.
    ASSERT_FALSE(CzTree->IsExpanded(Cz("Beta")));
    // SelectItem raises its event before it returns, so the result can be checked without waiting.
    EnTree->SelectItem(Rec("G2")->EnId);
    ExpectCurrent("G2");
    EXPECT_TRUE(CzTree->IsExpanded(Cz("Alpha")));
    EXPECT_TRUE(CzTree->IsExpanded(Cz("Beta")));

    // The same in the other direction: G3 now lies below a collapsed Alpha in the English tree and
    // is chosen in the Czech one.
    EnTree->Collapse(Rec("Alpha")->EnId);
    CzTree->SelectItem(Cz("G3"));
    ExpectCurrent("G3");
    EXPECT_TRUE(EnTree->IsExpanded(Rec("Alpha")->EnId));
    EXPECT_TRUE(EnTree->IsExpanded(Rec("Beta")->EnId));
}

TEST_F(TreeSyncTest, StatusCountsChildrenAndDescendants)
{
    // Direct children come before the slash, all descendants after it. Alpha has Beta and Gamma,
    // and with G1 to G3 that makes 2/5. "/" stands for the root, which Cz is not asked for.
    const std::vector<std::pair<wxString, wxString>> cases = {
        {"Alpha", "2/5 childs"}, {"Beta", "3/3 childs"}, {"G1", "0/0 childs"}, {"/", "2/7 childs"}};
    for (const auto& [label, status] : cases)
    {
        const wxTreeItemId item = label == "/" ? CzTree->GetRootItem() : Cz(label);
        SynchronizeTrees(item);
        EXPECT_EQ(Status(), status) << label;
    }
}

TEST_F(TreeSyncTest, RootPanelsAreReadOnly)
{
    // Delta fills three of the panels first, so the empty texts below show that choosing the root
    // clears them.
    SynchronizeTrees(Cz("Delta"));
    SynchronizeTrees(CzTree->GetRootItem());
    EXPECT_EQ(EnTree->GetSelection(), EnTree->GetRootItem());
    EXPECT_EQ(PanelTexts(), (std::vector<wxString>{"", "", "", ""}));
    for (wxTextCtrl* panel : {frame->CzSeePanel, frame->CzAlsoPanel, frame->EnSeePanel, frame->EnAlsoPanel})
        EXPECT_FALSE(panel->IsEditable()) << panel->GetId();

    SynchronizeTrees(Cz("Gamma"));
    for (wxTextCtrl* panel : {frame->CzSeePanel, frame->CzAlsoPanel, frame->EnSeePanel, frame->EnAlsoPanel})
        EXPECT_TRUE(panel->IsEditable()) << panel->GetId();
}

TEST_F(TreeSyncTest, HistoryRecordsEverySelectionButItsOwn)
{
    CzTree->SelectItem(Cz("Alpha"));
    EnTree->SelectItem(Rec("Delta")->EnId);
    CzTree->SelectItem(Cz("Alpha"));
    // Alpha stands twice: a heading visited again gets a new entry, and the old one stays where it
    // was.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Alpha", "Delta", "Alpha"}));
    EXPECT_EQ(EntryItem(HistoryListBox, 1), Cz("Delta"));

    // Going back through the history adds nothing to it.
    SelectEntry(HistoryListBox, 1);
    ExpectCurrent("Delta");
    EXPECT_EQ(HistoryListBox->GetCount(), 3u);
    EXPECT_TRUE(CzTree->RecordHistory);

    // ... and only that one selection is left out.
    CzTree->SelectItem(Cz("Gamma"));
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Alpha", "Delta", "Alpha", "Gamma"}));
}

TEST_F(TreeSyncTest, RecordLabelsRepairTreeTexts)
{
    const wxTreeItemId czItem = Cz("Gamma");
    ItemData* record = CzTree->Record(czItem);
    // Changing the record leaves the texts of both tree items as they were. SynchronizeTrees has
    // to copy the labels over, and the history entry takes the new one too.
    record->CzLabel = "Gamma2";
    record->EnLabel = "GammaEn2";
    SynchronizeTrees(czItem);
    EXPECT_EQ(CzTree->GetItemText(czItem), "Gamma2");
    EXPECT_EQ(EnTree->GetItemText(record->EnId), "GammaEn2");
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Gamma2"}));
}

TEST_F(TreeSyncTest, NullItemChangesNothing)
{
    SynchronizeTrees(Cz("Alpha"));
    const std::vector<wxString> panels = PanelTexts();
    const size_t history = HistoryListBox->GetCount();

    // An invalid item is reported in the status text, while selection, panels and history stay
    // with Alpha.
    SynchronizeTrees(wxTreeItemId());
    EXPECT_EQ(Status(), "Duplicate or no such item");
    ExpectCurrent("Alpha");
    EXPECT_EQ(PanelTexts(), panels);
    EXPECT_EQ(HistoryListBox->GetCount(), history);
    EXPECT_FALSE(CurrentDocument->Syncing);
}

TEST_F(TreeSyncTest, MissingEnglishItemBeepsAndGoesOn)
{
    SynchronizeTrees(Cz("Delta"));
    ItemData* record = Rec("Gamma");
    const wxTreeItemId enItem = record->EnId;
    // Without an English id the Czech side still goes through: Gamma is selected, its empty texts
    // replace Delta's in the panels and the history gains it. The English tree keeps Delta.
    record->EnId = wxTreeItemId();

    SynchronizeTrees(record->CzId());
    EXPECT_EQ(Status(), "No such item");
    EXPECT_EQ(CzTree->GetSelection(), record->CzId());
    EXPECT_EQ(EnTree->GetSelection(), Rec("Delta")->EnId);
    EXPECT_EQ(PanelTexts(), (std::vector<wxString>{"", "", "", ""}));
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Delta", "Gamma"}));
    EXPECT_FALSE(CurrentDocument->Syncing);
    // Links the record to its English item again before the fixture is torn down.
    record->EnId = enItem;
}

TEST_F(TreeSyncTest, RecordHistoryOffSkipsOneEntry)
{
    // The flag holds for one call: SynchronizeTrees skips the entry and sets it back to true, so
    // the second call for the same heading is recorded.
    CzTree->RecordHistory = false;
    SynchronizeTrees(Cz("Alpha"));
    EXPECT_TRUE(HistoryListBox->IsEmpty());
    EXPECT_TRUE(CzTree->RecordHistory);
    SynchronizeTrees(Cz("Alpha"));
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"Alpha"}));
}
