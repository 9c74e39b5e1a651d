// Keys of the trees: F2 renames in place, the menu key and Shift+F10 open the
// Czech context menu, each pressed as a user does with focus in the tree.

#include "Harness.h"

#include "model/TreeSync.h"

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

class TreeKeysTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LoadLines("^_A^cEA\n^_B^cEB^bA\n^.^_C^cEC\n");
        Pump(100);
    }
};

TEST_F(TreeKeysTest, F2EditsTheSelectedLabelInEitherTree)
{
    struct Case
    {
        const char* Name;
        wxTreeCtrl* Tree;
        wxTreeItemId Item;
        ItemData* Record;
        bool Czech;
        const char* Typed;
    };
    const Case cases[] = {
        {"Czech", CzTree, Cz("C"), Rec("C"), true, "Cx"},
        {"English", EnTree, Rec("B")->EnId, Rec("B"), false, "EBx"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FocusOn(c.Tree, c.Item);
        wxUIActionSimulator sim;
        sim.Char(WXK_F2);
        ASSERT_TRUE(WaitFor([&] { return c.Tree->GetEditControl() && c.Tree->GetEditControl()->HasFocus(); }));
        EXPECT_EQ(c.Tree->GetEditControl()->GetValue(), c.Tree->GetItemText(c.Item));

        // The edit is the tree's own: what is typed becomes the label.
        c.Tree->GetEditControl()->SelectAll();
        sim.Text(c.Typed);
        sim.Char(WXK_RETURN);
        const RecordText& stored = c.Czech ? c.Record->CzLabel : c.Record->EnLabel;
        EXPECT_TRUE(WaitFor([&] { return stored == c.Typed; })) << stored.ToWx();
        EXPECT_TRUE(WaitFor([&] { return c.Tree->GetItemText(c.Item) == c.Typed; }));
        EXPECT_TRUE(CurrentDocument->IsModified());
    }

    // The root stays protected from the keyboard as from the mouse.
    FocusOn(CzTree, CzTree->GetRootItem());
    wxUIActionSimulator().Char(WXK_F2);
    Pump(300);
    EXPECT_EQ(CzTree->GetEditControl(), nullptr);
    EXPECT_EQ(CzTree->GetItemText(CzTree->GetRootItem()), "/");
}

TEST_F(TreeKeysTest, MenuKeyAndShiftF10OpenTheMenuOfTheSelectedHeading)
{
    struct Case
    {
        const char* Name;
        int Key;
        int Modifiers;
        const char* Heading;
    };
    const Case cases[] = {
        {"menu key", WXK_MENU, wxMOD_NONE, "B"},
        {"Shift+F10", WXK_F10, wxMOD_SHIFT, "C"},
    };

    // The popup runs its own loop: note what it opened for and close it with
    // Escape once it is open.
    wxString openedFor;
    wxString menuTitle;
    CzTree->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (event.IsPopup() && openedFor.empty())
        {
            openedFor = CzTree->GetItemText(CzTree->GetSelection());
            menuTitle = event.GetMenu() ? event.GetMenu()->GetTitle() : wxString();
            CzTree->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        }
        event.Skip();
    });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        openedFor.clear();
        menuTitle.clear();
        FocusOn(CzTree, Cz(c.Heading));
        wxUIActionSimulator().Char(c.Key, c.Modifiers);
        ASSERT_TRUE(WaitFor([&] { return !openedFor.empty(); }, 5000));
        Pump(100);

        EXPECT_EQ(CzTree->ContextItem, Cz(c.Heading));
        EXPECT_EQ(menuTitle, c.Heading);
        EXPECT_EQ(openedFor, c.Heading);
        EXPECT_EQ(EnTree->GetSelection(), Rec(c.Heading)->EnId);
        EXPECT_EQ(ListTexts(HistoryListBox).back(), c.Heading);
        EXPECT_EQ(CzTree->GetEditControl(), nullptr);
    }
}
