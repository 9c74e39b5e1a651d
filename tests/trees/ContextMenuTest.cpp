// The Czech tree's context menu, Sort and Expand all childs.

#include "Harness.h"

#include "model/TreeSync.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <memory>

namespace
{

// Entries of a menu, without the title line that some toolkits add.
std::vector<wxMenuItem*> Entries(const wxMenu& menu)
{
    std::vector<wxMenuItem*> entries;
    for (wxMenuItem* item : menu.GetMenuItems())
        entries.push_back(item);
    // wxGTK adds the title as an inert entry without an id.
    if (!menu.GetTitle().empty() && !entries.empty() && entries.front()->GetId() == wxID_NONE)
    {
        // A separator that follows the title goes with it, so that the first entry is the first
        // command whichever toolkit built the menu.
        entries.erase(entries.begin());
        if (!entries.empty() && entries.front()->IsSeparator())
            entries.erase(entries.begin());
    }
    return entries;
}

// Ids of the entries, wxID_SEPARATOR for separators.
std::vector<int> Ids(const wxMenu& menu)
{
    std::vector<int> ids;
    for (wxMenuItem* item : Entries(menu))
        ids.push_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId());
    return ids;
}

} // namespace

class ContextMenu : public MainWindowTest
{
protected:
    // The caller owns the menu that BuildContextMenu returns; deleting it also deletes its
    // submenus, so pointers to those are good while the result of MenuOf lives.
    std::unique_ptr<wxMenu> MenuOf(const wxTreeItemId& item) { return std::unique_ptr<wxMenu>(CzTreeWindow()->BuildContextMenu(item)); }

    static bool Enabled(const wxMenu& menu, int id)
    {
        // wxMenu::FindItem looks into submenus too, which is why New's Child and Sibling can be
        // asked for through the top menu.
        const wxMenuItem* item = menu.FindItem(id);
        // An absent entry is recorded as a failure and then counts as disabled, so nothing is read
        // through a null pointer.
        EXPECT_NE(item, nullptr) << id;
        return item && item->IsEnabled();
    }
};

TEST_F(ContextMenu, TitleShowsTheLabelAsItIs)
{
    LoadLines("^_R&D\n");
    const auto menu = MenuOf(Cz("R&D"));
    // Taken from the raw item list, because Entries would drop the title. In a menu label a single
    // "&" marks the access key, so the heading has to go in as "R&&D" for its text to read "R&D".
    const wxMenuItem* title = menu->GetMenuItems().GetFirst()->GetData();
    EXPECT_EQ(title->GetItemLabelText(), "R&D");
    EXPECT_EQ(Ids(*menu).front(), ID_DeleteItem);
}

TEST_F(ContextMenu, RootMenu)
{
    LoadLines("^_A\n^_B\n");
    const auto menu = MenuOf(CzTree->GetRootItem());
    EXPECT_EQ(menu->GetTitle(), "/");
    // Ids lists the top level alone, so the entries of the two submenus are checked apart from it.
    EXPECT_EQ(Ids(*menu), (std::vector<int>{ID_DeleteItem, ID_NewMenu, ID_Sort, ID_ExpandAll, ID_CompleteAlso,
                                            ID_DeleteAlsoMenu, wxID_SEPARATOR, ID_TextExport}));
    // The root cannot be deleted, has no siblings and carries no "also" lines. Sort and Expand
    // stay enabled, as it has A and B below it.
    EXPECT_FALSE(Enabled(*menu, ID_DeleteItem));
    EXPECT_FALSE(Enabled(*menu, ID_NewSibling));
    EXPECT_FALSE(Enabled(*menu, ID_CompleteAlso));
    EXPECT_TRUE(Enabled(*menu, ID_NewChild));
    EXPECT_TRUE(Enabled(*menu, ID_NewMenu));
    EXPECT_TRUE(Enabled(*menu, ID_Sort));
    EXPECT_TRUE(Enabled(*menu, ID_ExpandAll));
    EXPECT_TRUE(Enabled(*menu, ID_TextExport));
    EXPECT_FALSE(Enabled(*menu, ID_DeleteAlsoMenu));

    const wxMenu* newMenu = menu->FindItem(ID_NewMenu)->GetSubMenu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(Ids(*newMenu), (std::vector<int>{ID_NewChild, ID_NewSibling}));
    // GetItemLabel returns the label with its "&", so these lines also pin the access keys.
    EXPECT_EQ(newMenu->FindItem(ID_NewChild)->GetItemLabel(), "&Child");
    EXPECT_EQ(newMenu->FindItem(ID_NewSibling)->GetItemLabel(), "&Sibling");
    EXPECT_EQ(menu->FindItem(ID_Sort)->GetItemLabel(), "Sor&t");
    EXPECT_EQ(menu->FindItem(ID_ExpandAll)->GetItemLabel(), "E&xpand all childs");
    EXPECT_EQ(menu->FindItem(ID_CompleteAlso)->GetItemLabel(), "Complete \"also\"");
    EXPECT_EQ(menu->FindItem(ID_DeleteAlsoMenu)->GetItemLabel(), "Delete \"also\"");
    EXPECT_EQ(menu->FindItem(ID_TextExport)->GetItemLabel(), "Text &export");
}

TEST_F(ContextMenu, ChildlessHeadingWithoutAlso)
{
    LoadLines("^_A^aseeOnly\n^_Leaf^cEnLeaf\n");
    const auto menu = MenuOf(Cz("Leaf"));
    EXPECT_EQ(menu->GetTitle(), "Leaf");
    // Sort and Expand need children and Delete "also" needs lines, and Leaf has neither. Complete
    // "also" stays enabled even without lines.
    EXPECT_FALSE(Enabled(*menu, ID_Sort));
    EXPECT_FALSE(Enabled(*menu, ID_ExpandAll));
    EXPECT_FALSE(Enabled(*menu, ID_DeleteAlsoMenu));
    EXPECT_TRUE(Enabled(*menu, ID_DeleteItem));
    EXPECT_TRUE(Enabled(*menu, ID_NewSibling));
    EXPECT_TRUE(Enabled(*menu, ID_NewChild));
    EXPECT_TRUE(Enabled(*menu, ID_CompleteAlso));
    EXPECT_TRUE(Enabled(*menu, ID_TextExport));
    // Only the fixed entries: nothing per line.
    const wxMenu* deleteAlso = menu->FindItem(ID_DeleteAlsoMenu)->GetSubMenu();
    ASSERT_NE(deleteAlso, nullptr);
    // The submenu is built although its entry is disabled: All and the separator are there without
    // a single line.
    EXPECT_EQ(Ids(*deleteAlso), (std::vector<int>{ID_DeleteAlsoAll, wxID_SEPARATOR}));
}

TEST_F(ContextMenu, DeleteAlsoOffersEveryLine)
{
    LoadLines("^_A^bFirst^b^bSecond & more\n^.^_Child\n");
    // Line breaks of any kind separate the lines; empty pieces get no entry.
    Rec("A")->CzAlso = "First\r\n\nSecond & more\rThird";
    // The text set above breaks into "First", "", "Second & more" and "Third". The empty piece is
    // dropped, which leaves three entries.
    const auto menu = MenuOf(Cz("A"));
    EXPECT_TRUE(Enabled(*menu, ID_DeleteAlsoMenu));
    EXPECT_TRUE(Enabled(*menu, ID_Sort));
    EXPECT_TRUE(Enabled(*menu, ID_ExpandAll));
    const wxMenu* deleteAlso = menu->FindItem(ID_DeleteAlsoMenu)->GetSubMenu();
    ASSERT_NE(deleteAlso, nullptr);
    // The numbers run on without a gap from 6063: a dropped piece uses up no id. An entry's id
    // less 6063 is therefore the place of its line among those that are not empty.
    EXPECT_EQ(Ids(*deleteAlso), (std::vector<int>{ID_DeleteAlsoAll, wxID_SEPARATOR, 6063, 6064, 6065}));
    EXPECT_EQ(deleteAlso->FindItem(ID_DeleteAlsoAll)->GetItemLabel(), "All");
    // GetItemLabelText takes the access key marks out, so the "&" in the second line must have
    // been doubled to show here.
    EXPECT_EQ(deleteAlso->FindItem(6063)->GetItemLabelText(), "First");
    EXPECT_EQ(deleteAlso->FindItem(6064)->GetItemLabelText(), "Second & more");
    EXPECT_EQ(deleteAlso->FindItem(6065)->GetItemLabelText(), "Third");
    for (const int id : {int(ID_DeleteAlsoAll), 6063, 6064, 6065})
        EXPECT_TRUE(deleteAlso->FindItem(id)->IsEnabled()) << id;
}

TEST_F(ContextMenu, AtMostSixtyFourLineEntries)
{
    LoadLines("^_A\n");
    wxString lines;
    for (int i = 1; i <= 70; ++i)
        lines += wxString::Format("L%d\n", i);
    // Put straight into the record: 70 lines, six more than there are entries for.
    Rec("A")->CzAlso = lines;
    const auto menu = MenuOf(Cz("A"));
    const wxMenu* deleteAlso = menu->FindItem(ID_DeleteAlsoMenu)->GetSubMenu();
    const std::vector<int> ids = Ids(*deleteAlso);
    // Two fixed entries, All and the separator, and then 64 lines. The last of these has the id
    // 6063 + 63 = 6126, so 6127 must not exist.
    ASSERT_EQ(ids.size(), 2u + 64u);
    for (int k = 0; k < 64; ++k)
    {
        EXPECT_EQ(ids[2 + k], 6063 + k);
        EXPECT_EQ(deleteAlso->FindItem(6063 + k)->GetItemLabelText(), wxString::Format("L%d", k + 1));
    }
    EXPECT_EQ(deleteAlso->FindItem(6127), nullptr);

    // The lines without an entry still go with All.
    TreeCommand(ID_DeleteAlsoAll, Cz("A"));
    // The command works on the list itself and not on the menu's entries. None of the lines names
    // a heading, so there are no counterparts to remove and the count is just 70.
    EXPECT_EQ(Rec("A")->CzAlso, "");
    EXPECT_EQ(Status(), "70 deleted.");
}

TEST_F(ContextMenu, RightClickOnEmptyAreaOpensNothing)
{
    LoadLines("^_A\n^_B\n");
    // Given a valid item first, so that the check at the end shows the click cleared it.
    CzTree->ContextItem = Cz("A");
    wxRect last;
    ASSERT_TRUE(CzTree->GetBoundingRect(Cz("B"), last));
    // B is the last heading shown, so 40 pixels under it there is no item. The next check makes
    // sure that the point still lies inside the window.
    const wxPoint below(5, last.GetBottom() + 40);
    ASSERT_LT(below.y, CzTree->GetClientSize().GetHeight());

    // Handed to the tree directly, without moving the real pointer.
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.SetEventObject(CzTree);
    event.SetPosition(below);
    CzTree->ProcessWindowEvent(event);
    EXPECT_FALSE(CzTree->ContextItem.IsOk());
}

TEST_F(ContextMenu, SortOrdersBothTreesAndTheListsOfBranches)
{
    // Czech b, B, a; their English labels make a different English order.
    LoadLines("^_P^bdelta^bAlpha^b^bCharlie^bbravo^eyy^eXX^ab2^aB1\n"
              "^.^_b^cx\n"
              "^.^.^_z2^ce1^bq^bP\n"
              "^.^.^_z1^ce2\n"
              "^.^_B^cz\n"
              "^.^_a^cy^bzeta^bAlpha\n"
              "^_Other\n");
    // Loading leaves the document unmodified, so the mark at the end must come from the sort.
    ASSERT_FALSE(CurrentDocument->IsModified());
    // P's own lists are sorted along with its children. Plain character order would put Charlie
    // before bravo; the lists compare without case, so bravo comes first.
    TreeCommand(ID_Sort, Cz("P"));

    // The tree does heed case: "B" is 0x42 and comes before "a", 0x61.
    EXPECT_EQ(CzChildren(Cz("P")), (std::vector<wxString>{"B", "a", "b"}));
    // The English children are sorted by their own labels: x belongs to b, y to a and z to B. The
    // two orders now run against each other, and partners are found through EnId, not by position.
    EXPECT_EQ(EnChildren(Rec("P")->EnId), (std::vector<wxString>{"x", "y", "z"}));
    // A heading with children below the context heading is sorted too.
    EXPECT_EQ(CzChildren(Cz("b")), (std::vector<wxString>{"z1", "z2"}));
    // Here too the orders part: e1 is the partner of z2, and e2 that of z1.
    EXPECT_EQ(EnChildren(Rec("b")->EnId), (std::vector<wxString>{"e1", "e2"}));

    // Lists ignore the case of A-Z and lose empty lines.
    EXPECT_EQ(Rec("P")->CzAlso, "Alpha\nbravo\nCharlie\ndelta");
    EXPECT_EQ(Rec("P")->EnAlso, "XX\nyy");
    EXPECT_EQ(Rec("P")->CzSee, "B1\nb2");
    EXPECT_EQ(Rec("b")->CzAlso, "");
    // Childless headings keep their lists as they were.
    EXPECT_EQ(Rec("a")->CzAlso, "zeta\nAlpha");
    // z2 lies two levels below P and has no children, so "q" stays before "P".
    EXPECT_EQ(Rec("z2")->CzAlso, "q\nP");
    // Outside the subtree nothing moves.
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"P", "Other"}));
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(ContextMenu, SortFollowsTheBytesOfAWindows1250File)
{
    // Windows-1250: "\x8A" is Š and "\xE1" is á, so Š sorts before á there,
    // although its code point is higher.
    LoadLines("^_P^b\xE1\x62^b\x8A\x61^bz\n^.^_\xE1\x62\n^.^_\x8A\x61\n^.^_z\n");
    // The expected order depends on how the file was read, so the test stops if another encoding
    // was found.
    ASSERT_EQ(CurrentDocument->FileFormat.Encoding, FileEncoding::Windows1250);
    TreeCommand(ID_Sort, Cz("P"));
    // The literals are split because a hex escape takes in every hex digit that follows: "\xA0a"
    // would be read as one number. The bytes to compare are 0x7A for z, 0x8A and 0xE1.
    const wxString sa = wxString::FromUTF8("\xC5\xA0" "a"), ab = wxString::FromUTF8("\xC3\xA1" "b");
    EXPECT_EQ(CzChildren(Cz("P")), (std::vector<wxString>{"z", sa, ab}));
    EXPECT_EQ(Rec("P")->CzAlso.ToWx(), "z\n" + sa + "\n" + ab);

    // The same labels in a UTF-8 document sort by code point.
    LoadLines("^_P^b\xC3\xA1\x62^b\xC5\xA0\x61^bz\n^.^_\xC3\xA1\x62\n^.^_\xC5\xA0\x61\n^.^_z\n");
    ASSERT_EQ(CurrentDocument->FileFormat.Encoding, FileEncoding::Utf8);
    TreeCommand(ID_Sort, Cz("P"));
    // By code point á is U+00E1 and Š is U+0160, so the two change places, in the tree as in the
    // list.
    EXPECT_EQ(CzChildren(Cz("P")), (std::vector<wxString>{"z", ab, sa}));
    EXPECT_EQ(Rec("P")->CzAlso.ToWx(), "z\n" + ab + "\n" + sa);
}

TEST_F(ContextMenu, SortOfHeadingsInOrderIsNoEdit)
{
    LoadLines("^_P\n^.^_a\n^.^_b\n");
    TreeCommand(ID_Sort, Cz("P"));
    EXPECT_EQ(CzChildren(Cz("P")), (std::vector<wxString>{"a", "b"}));
    // A sort that finds the order right leaves no trace: no modified mark, no suffix in the title
    // and no step to undo.
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_FALSE(frame->GetTitle().EndsWith(" (modified)"));
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
}

TEST_F(ContextMenu, ExpandAllOpensEveryDescendantInBothTrees)
{
    LoadLines("^_P^cEP\n"
              "^.^_Q^cEQ\n"
              "^.^.^_R^cER\n"
              "^.^.^.^_S^cES\n"
              "^.^_Q2^cEQ2\n"
              "^.^.^_R2^cER2\n"
              "^_Other^cEO\n"
              "^.^_Hidden^cEH\n");
    for (const char* label : {"P", "Q", "R", "Q2"})
    {
        // Closes the four branches in both trees, so that their being open later is the command's
        // doing.
        CzTree->Collapse(Cz(label));
        EnTree->Collapse(Rec(label)->EnId);
    }
    // Expanding must neither set nor clear the modified mark, so both states are tried. In the
    // second round the branches are open already.
    for (const bool modified : {false, true})
    {
        CurrentDocument->SetModified(modified);
        TreeCommand(ID_ExpandAll, Cz("P"));
        for (const char* label : {"P", "Q", "R", "Q2"})
        {
            EXPECT_TRUE(CzTree->IsExpanded(Cz(label))) << label;
            EXPECT_TRUE(EnTree->IsExpanded(Rec(label)->EnId)) << label;
        }
        for (const char* label : {"S", "R2"})
        {
            // S and R2 have no children to show, so being visible under their open parents is what
            // can be checked.
            EXPECT_TRUE(CzTree->IsVisible(Cz(label))) << label;
            EXPECT_TRUE(EnTree->IsVisible(Rec(label)->EnId)) << label;
        }
        // Other also has a child, but it lies outside P and must stay closed.
        EXPECT_FALSE(CzTree->IsExpanded(Cz("Other")));
        EXPECT_EQ(CurrentDocument->IsModified(), modified);
        EXPECT_EQ(CzTree->GetSelection(), Cz("P"));
        EXPECT_EQ(EnTree->GetSelection(), Rec("P")->EnId);
    }
}

TEST_F(ContextMenu, RightClickShowsTheHeadingThenOpensItsMenu)
{
    LoadLines("^_A^cEA\n^_B^cEB\n");
    // Lets pending events run before positions are asked for.
    Pump(100);
    wxRect rect;
    ASSERT_TRUE(CzTree->GetBoundingRect(Cz("B"), rect, true));
    // Five pixels into the label and half way down, in screen coordinates, which the simulator
    // needs.
    const wxPoint target = CzTree->ClientToScreen(wxPoint(rect.x + 5, rect.y + rect.height / 2));

    // The popup runs its own loop: close it with Escape once it is open.
    wxString openedFor;
    CzTree->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        // The test for an empty openedFor lets the first popup alone send Escape.
        if (event.IsPopup() && openedFor.empty())
        {
            // Noted at the moment the menu opens, since a later look could not tell whether the
            // heading became current before or after.
            openedFor = CzTree->GetItemText(CzTree->GetSelection());
            // Put off with CallAfter, because the menu is still opening while this event is
            // handled.
            CzTree->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        }
        event.Skip();
    });
    wxUIActionSimulator sim;
    sim.MouseMove(target);
    Pump(50);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // The clicks come back through the window system, so the test waits up to five seconds for the
    // menu.
    ASSERT_TRUE(WaitFor([&] { return !openedFor.empty(); }, 5000));
    Pump(100);

    EXPECT_EQ(CzTree->ContextItem, Cz("B"));
    EXPECT_EQ(openedFor, "B"); // current before the menu opened
    // The right click brings the English partner along and adds the heading to the history, as
    // choosing it does.
    EXPECT_EQ(EnTree->GetItemText(EnTree->GetSelection()), "EB");
    EXPECT_EQ(ListTexts(HistoryListBox).back(), "B");
}

TEST_F(ContextMenu, SortPutsAccentedLettersAfterAscii)
{
    // Trees compare by character, case included; lists fold only A-Z.
    LoadLines("^_P^b\xC4\x8D" "aj^bZebra^bapple\n^.^_\xC4\x8D" "\n^.^_z\n^.^_a\n^.^_Z\n");
    TreeCommand(ID_Sort, Cz("P"));
    // By code point: Z is 0x5A, a is 0x61, z is 0x7A and č is U+010D.
    EXPECT_EQ(CzChildren(Cz("P")), (std::vector<wxString>{"Z", "a", "z", wxString::FromUTF8("\xC4\x8D")}));
    // Without case "apple" comes before "Zebra"; with case it would be the other way round. The
    // accented letter is last in both.
    EXPECT_EQ(Rec("P")->CzAlso, "apple\nZebra\n\xC4\x8D" "aj");
}
