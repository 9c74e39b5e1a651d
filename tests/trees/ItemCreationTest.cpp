// New Child and Sibling headings, and Delete with its upkeep of the result
// and history lists.

#include "Harness.h"

#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

namespace
{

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
        EXPECT_TRUE(WaitFor([] { return CzTree->GetEditControl() != nullptr; })) << "no label edit started";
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
            FoundListBox->Append(label, Cz(label));
            HistoryListBox->Append(label, Cz(label));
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
    EXPECT_TRUE(CurrentDocument->IsModified());

    // Cancelling the label edit keeps the heading, with empty labels.
    const ItemData* record = NewHeading(first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CzLabel, "");
    EXPECT_EQ(record->EnLabel, "");
    EXPECT_EQ(record->CzSee + record->CzAlso + record->EnSee + record->EnAlso, "");
    EXPECT_TRUE(EnTree->IsVisible(record->EnId));
    EXPECT_EQ(EnTree->GetItemParent(record->EnId), Rec("A")->EnId);
    ExpectTreesPaired();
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
    EXPECT_TRUE(CurrentDocument->IsModified());
    ExpectTreesPaired();
}

TEST_F(ItemCreation, ChildOfRootIsTheFirstTopLevelHeading)
{
    TreeCommand(ID_NewChild, CzTree->GetRootItem());
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"", "A", "B", "C"}));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"", "EA", "EB", "EC"}));
    NewHeading(ChildrenOf(*CzTree, CzTree->GetRootItem())[0]);
    ExpectTreesPaired();
}

TEST_F(ItemCreation, LeafIsDeletedWithoutAsking)
{
    FillLists({"B", "A2", "C", "A2"});
    {
        RefuseDialogs noDialog(wxID_NO);
        noDialog.Start();
        TreeCommand(ID_DeleteItem, Cz("A2"));
    }
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1"}));
    EXPECT_EQ(EnTree->GetCount(), CzTree->GetCount());
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(CzTree->GetSelection(), Cz("A"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("A")->EnId);
    EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B", "C"}));
    // Selecting the parent adds it to the history.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"B", "C", "A"}));
    ExpectTreesPaired();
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
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"A11", "B", "A1", "A"}));
        EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"A11", "B", "A1", "A"}));
    }

    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"B", "C"}));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"EB", "EC"}));
    EXPECT_EQ(CzTree->GetCount(), 3u);
    EXPECT_EQ(EnTree->GetCount(), 3u);
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(CzTree->GetSelection(), CzTree->GetRootItem());
    EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B"}));
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"B", "/"}));
    EXPECT_EQ(EntryItem(FoundListBox, 0), Cz("B"));
    ExpectTreesPaired();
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
    EXPECT_FALSE(CurrentDocument->IsModified());

    FillLists({"B", "A1"});
    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("A")), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"B", "C"}));
    EXPECT_EQ(FoundListBox->GetCount(), 0u);
    // Only the parent shown afterwards.
    EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"/"}));
    ExpectTreesPaired();
}

// Where GTK shows an entry of an open menu, on the screen. The GTK headers
// are not needed for three calls: they are looked up in the loaded library.
wxRect ScreenRectOfMenuEntry(wxMenu* menu, int id)
{
    struct Allocation
    {
        int X, Y, Width, Height;
    };
    using GetWindow = void* (*)(void*);
    using GetOrigin = int (*)(void*, int*, int*);
    using GetAllocation = void (*)(void*, Allocation*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getOrigin = reinterpret_cast<GetOrigin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static const auto getAllocation = reinterpret_cast<GetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    wxMenuItem* item = menu->FindItem(id);
    if (!item || !getWindow || !getOrigin || !getAllocation)
        return wxRect();
    void* widget = item->GetMenuItem();
    int x = 0, y = 0;
    getOrigin(getWindow(widget), &x, &y);
    Allocation a{};
    getAllocation(widget, &a);
    return wxRect(x + a.X, y + a.Y, a.Width, a.Height);
}

// New child and New sibling chosen in the real context menu, opened by a
// right click or by the menu key and chosen by a click or by keys: the new
// heading's label edit survives the menu closing, and what is typed becomes
// its label.
TEST_F(ItemCreation, NewHeadingFromTheMenuTakesTheTypedLabel)
{
    struct Case
    {
        const char* Name;
        bool MenuKey;    // opened by the menu key, otherwise by a right click
        bool ClickEntry; // the entry is clicked, otherwise chosen by keys
        bool FromPanel;  // the keyboard focus was in a panel before
        int Entry;
        const char* Typed;
    };
    const Case cases[] = {
        {"right click, clicked child", false, true, false, ID_NewChild, "Novy"},
        {"menu key, sibling by keys", true, false, false, ID_NewSibling, "Dalsi"},
        {"focus in a panel, right click, child by keys", false, false, true, ID_NewChild, "Panel"},
    };
    // B's subtree is open and longer than the tree's window: a sibling comes
    // below what is shown.
    std::string lines = "^_A^cEA\n^_B^cEB\n";
    for (int i = 0; i < 80; ++i)
        lines += "^.^_B" + std::to_string(i) + "\n";
    lines += "^_C^cEC\n";
    LoadLines(lines);
    CzTree->Expand(Cz("B"));
    Pump(100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const wxTreeItemId b = Cz("B");
        wxUIActionSimulator sim;
        bool opened = false;
        wxTimer steps;
        // A popup runs its own loop: act once the menu, then the submenu, is shown.
        const auto choose = [&](wxMenuEvent& event) {
            wxMenu* menu = event.GetMenu();
            const auto click = [](const wxRect& rect) {
                wxUIActionSimulator mouse;
                mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 3, rect.GetTop() + rect.GetHeight() / 2);
                wxMilliSleep(100);
                mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 3 + 3, rect.GetTop() + rect.GetHeight() / 2);
                wxMilliSleep(100);
                mouse.MouseDown();
                wxMilliSleep(100);
                mouse.MouseUp();
            };
            if (menu && menu->FindChildItem(ID_NewMenu) && !opened)
            {
                opened = true;
                // Once the menu is shown, choose New; once its submenu is, the entry.
                steps.Bind(wxEVT_TIMER, [&c, click, menu, step = 0](wxTimerEvent& tick) mutable {
                    if (c.ClickEntry)
                        click(ScreenRectOfMenuEntry(menu, step == 0 ? ID_NewMenu : c.Entry));
                    else if (step == 0)
                        wxUIActionSimulator().Char('n');
                    else
                        wxUIActionSimulator().Char(c.Entry == ID_NewChild ? 'c' : 's');
                    if (++step == 2)
                        static_cast<wxTimer*>(tick.GetEventObject())->Stop();
                });
                steps.Start(400);
            }
            event.Skip();
        };
        CzTree->Bind(wxEVT_MENU_OPEN, choose);
        frame->Raise();
        Pump(100);
        if (c.FromPanel)
        {
            frame->CzSeePanel->SetFocus();
            ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == frame->CzSeePanel; }));
        }
        if (c.MenuKey)
        {
            FocusOn(CzTree, b);
            sim.Char(WXK_MENU);
        }
        else
        {
            CzTree->EnsureVisible(b);
            Pump(50);
            wxRect rect;
            ASSERT_TRUE(CzTree->GetBoundingRect(b, rect, true));
            sim.MouseMove(CzTree->ClientToScreen(wxPoint(rect.x + 5, rect.y + rect.height / 2)));
            Pump(50);
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
        }
        ASSERT_TRUE(WaitFor([&] { return opened; }, 5000));
        const bool editing =
            WaitFor([] { return CzTree->GetEditControl() && CzTree->GetEditControl()->HasFocus(); }, 3000);
        CzTree->Unbind(wxEVT_MENU_OPEN, choose);
        ASSERT_TRUE(editing) << "no label edit with the focus";
        Pump(300); // the edit must outlive whatever the closing menu does
        ASSERT_NE(CzTree->GetEditControl(), nullptr);
        sim.Text(c.Typed);
        sim.Char(WXK_RETURN);

        EXPECT_TRUE(WaitFor([&] { return Cz(c.Typed).IsOk(); })) << "no heading got the typed label";
        const wxTreeItemId created = Cz(c.Typed);
        EXPECT_EQ(CzTree->GetItemParent(created), c.Entry == ID_NewChild ? b : CzTree->GetRootItem());
        EXPECT_EQ(CzTree->GetItemText(created), c.Typed);
        // No heading without a label was left behind.
        EXPECT_FALSE(Cz("").IsOk());
    }
}

// The new heading's label edit waits for the menu to close; a document
// emptied meanwhile leaves it nothing to start on.
TEST_F(ItemCreation, LoadBeforeTheLabelEditStartsLeavesNoEdit)
{
    TreeCommand(ID_NewChild, Cz("A"));
    LoadLines("^_X^cEX\n");
    Pump(200);
    EXPECT_EQ(CzTree->GetEditControl(), nullptr);
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), std::vector<wxString>{"X"});
    EXPECT_FALSE(CurrentDocument->IsModified());
}
