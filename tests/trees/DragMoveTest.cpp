// Moving a heading with its subtree by dragging it in the Czech tree.

#include "Harness.h"

#include "model/TreeSync.h"
#include "search/ResultsFrame.h"

#include <wx/uiaction.h>

#include <set>

// Two ways to move a heading are used: Drag names the headings, while MouseDrag names two points
// in the window and goes through the real pointer.
class DragMove : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since LoadLines and the list boxes below need the main
        // window.
        MainWindowTest::SetUp();
        // Every "^." puts a heading one level deeper, so A111 is on the fourth. A carries text in
        // all of its lists, which lets a test see whether any is lost on the way.
        LoadLines("^_A^cEA^bB^eEB^aseeA^dseeEA\n"
                  "^.^_A1^cEA1^bC\n"
                  "^.^.^_A11^cEA11\n"
                  "^.^.^.^_A111^cEA111\n"
                  "^.^.^_A12^cEA12\n"
                  "^.^_A2^cEA2\n"
                  "^.^_A3^cEA3\n"
                  "^_B^cEB\n"
                  "^_C^cEC\n");
        // One entry in either list box. A move must empty both boxes, even of headings that did
        // not move, and a refused drop must leave them.
        FoundListBox->Append("B", Cz("B"));
        HistoryListBox->Append("C", Cz("C"));
    }

    static void MouseDrag(const wxPoint& clientStart, const wxPoint& clientEnd)
    {
        MouseDragInCzTree(clientStart, clientEnd);
    }

    // A point on the label of an item, in the tree's client coordinates.
    static wxPoint OnLabel(const wxTreeItemId& item)
    {
        wxRect rect;
        // With true the rectangle covers the label text alone, without button and indent. It fails
        // for an item that is not shown, so parents must be open.
        EXPECT_TRUE(CzTree->GetBoundingRect(item, rect, true));
        return rect.GetPosition() + wxPoint(5, rect.height / 2);
    }

    static int HitFlags(const wxPoint& client)
    {
        int flags = 0;
        CzTree->HitTest(client, flags);
        return flags;
    }

    wxTreeItemId Root() const { return CzTree->GetRootItem(); }
    std::vector<wxString> Top() const { return CzChildren(Root()); }
    std::vector<wxString> EnTop() const { return EnChildren(EnTree->GetRootItem()); }

    // The whole model as text, to show that refused moves change nothing.
    wxString Dump(const wxTreeItemId& item, int level = 0) const
    {
        // One line for a heading, indented by a space per level, then its children by recursion. A
        // gives "A|EA|seeA|B|seeEA|EB" and A1 below it " A1|EA1||C||". The item passed in is not
        // written itself, so the root gives the top headings at level 0.
        wxString text;
        for (const wxTreeItemId& child : ChildrenOf(*CzTree, item))
        {
            const ItemData* r = CzTree->Record(child);
            text += wxString(' ', level) + r->CzLabel + "|" + r->EnLabel + "|" + r->CzSee + "|" + r->CzAlso + "|" +
                    r->EnSee + "|" + r->EnAlso + "\n" + Dump(child, level + 1);
        }
        return text;
    }

    // What must hold after an accepted drop. Moved headings live on as new tree items, so entries
    // that kept the old ones would point at nothing; hence the empty lists.
    void ExpectMoved() const
    {
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_EQ(FoundListBox->GetCount(), 0u);
        EXPECT_EQ(HistoryListBox->GetCount(), 0u);
        EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
        // Equal counts show that neither tree kept an old item or lacks a new one.
        EXPECT_EQ(EnTree->GetCount(), CzTree->GetCount());
        ExpectTreesPaired(Root(), true);
    }
};

TEST_F(DragMove, DropOnNextSiblingSwaps)
{
    const wxTreeItemId oldA = Cz("A");
    // Opened first, so that the collapsed state found afterwards means something.
    CzTree->Expand(oldA);
    // A dropped heading becomes the next sibling of its target: A on B gives B, A, C.
    Drag(oldA, Cz("B"));
    EXPECT_EQ(Top(), (std::vector<wxString>{"B", "A", "C"}));
    EXPECT_EQ(EnTop(), (std::vector<wxString>{"EB", "EA", "EC"}));
    // The subtree and every text come along, on new, collapsed items.
    const wxTreeItemId a = Cz("A");
    EXPECT_NE(a, oldA);
    EXPECT_FALSE(CzTree->IsExpanded(a));
    EXPECT_EQ(CzChildren(a), (std::vector<wxString>{"A1", "A2", "A3"}));
    // Reached through the record's EnId, so this also shows that the record points to the new
    // English item.
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1", "EA2", "EA3"}));
    EXPECT_EQ(CzChildren(Cz("A1")), (std::vector<wxString>{"A11", "A12"}));
    EXPECT_EQ(EnChildren(Rec("A1")->EnId), (std::vector<wxString>{"EA11", "EA12"}));
    EXPECT_EQ(CzChildren(Cz("A11")), (std::vector<wxString>{"A111"}));
    const ItemData* r = Rec("A");
    EXPECT_EQ(r->CzAlso, "B");
    EXPECT_EQ(r->EnAlso, "EB");
    EXPECT_EQ(r->CzSee, "seeA");
    EXPECT_EQ(r->EnSee, "seeEA");
    EXPECT_EQ(Rec("A1")->CzAlso, "C");
    ExpectMoved();
}

// It stands there already: nothing moves, and it is no edit.
TEST_F(DragMove, DropOnPreviousSiblingIsNoEdit)
{
    // A2 dropped on A1 would land right behind A1, where it already is. The unchanged item id
    // below proves that it was not removed and put in again.
    const wxTreeItemId oldA2 = Cz("A2");
    Drag(oldA2, Cz("A1"));
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1", "A2", "A3"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1", "EA2", "EA3"}));
    EXPECT_EQ(Cz("A2"), oldA2);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
    EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
}

TEST_F(DragMove, DropOnParentGoesOneLevelUp)
{
    // A childless last child.
    Drag(Cz("A3"), Cz("A"));
    // Behind its target also means on its target's level, so A3 dropped on its parent A rises to
    // the top.
    EXPECT_EQ(Top(), (std::vector<wxString>{"A", "A3", "B", "C"}));
    EXPECT_EQ(EnTop(), (std::vector<wxString>{"EA", "EA3", "EB", "EC"}));
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1", "A2"}));
    ExpectMoved();

    // A heading with children, dropped on its parent below the top level.
    Drag(Cz("A11"), Cz("A1"));
    // The same rule one level down: A11 leaves A1, comes to stand behind it under A and brings
    // A111 along.
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1", "A11", "A2"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1", "EA11", "EA2"}));
    EXPECT_EQ(CzChildren(Cz("A11")), (std::vector<wxString>{"A111"}));
    EXPECT_EQ(CzChildren(Cz("A1")), (std::vector<wxString>{"A12"}));
    ExpectMoved();
}

TEST_F(DragMove, DropOnFirstChildPlacesSecond)
{
    Drag(Cz("C"), Cz("A1"));
    EXPECT_EQ(Top(), (std::vector<wxString>{"A", "B"}));
    // C goes behind A1, so a drop on the first child gives the second place and not the first.
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A1", "C", "A2", "A3"}));
    EXPECT_EQ(EnChildren(Rec("A")->EnId), (std::vector<wxString>{"EA1", "EC", "EA2", "EA3"}));
    ExpectMoved();
}

TEST_F(DragMove, KeepsTheCzechOrderOfTheMovedSubtree)
{
    // After a sort the English order differs; a move takes the Czech one.
    Rec("A11")->EnLabel = "z";
    // The label is held by the record and by the tree item, so both are changed.
    EnTree->SetItemText(Rec("A11")->EnId, "z");
    Rec("A12")->EnLabel = "a";
    EnTree->SetItemText(Rec("A12")->EnId, "a");
    TreeCommand(ID_Sort, Cz("A1"));
    // The two orders must really differ before the move: Czech has A11, A12, while English has a,
    // the partner of A12, and then z.
    ASSERT_EQ(EnChildren(Rec("A1")->EnId), (std::vector<wxString>{"a", "z"}));
    Drag(Cz("A1"), Cz("A3"));
    EXPECT_EQ(CzChildren(Cz("A")), (std::vector<wxString>{"A2", "A3", "A1"}));
    // The English children are put in again in the order of their Czech partners, A11 with z and
    // A12 with a, so the sorted order is gone.
    EXPECT_EQ(EnChildren(Rec("A1")->EnId), (std::vector<wxString>{"z", "a"}));
    ExpectMoved();
}

TEST_F(DragMove, RefusedDrops)
{
    // Taken once for all the cases: as none may change the model, each is compared with the same
    // text.
    const wxString before = Dump(Root());
    struct Case
    {
        const char* Source;
        const char* Target; // null: outside every item; "/": the root
        // Null in Error or Warning means that no such message may appear.
        const char* Error;
        const char* Warning;
    };
    // A target deep inside the moved heading and a direct child of it both give the error. The
    // root and the empty area give the warning, and a drop on itself is passed over in silence.
    const Case cases[] = {
        {"A", "A111", "You cannot move an item into itself!", nullptr},
        {"A1", "A11", "You cannot move an item into itself!", nullptr},
        {"A", "/", nullptr, "This is not a valid destination."},
        {"A2", nullptr, nullptr, "This is not a valid destination."},
        {"A1", "A1", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // Cleared in each round, so that the messages read below belong to this case.
        log->Clear();
        const wxTreeItemId target = !c.Target ? wxTreeItemId() : wxString(c.Target) == "/" ? Root() : Cz(c.Target);
        const wxTreeItemId source = Cz(c.Source);
        Drag(source, target);
        const std::vector<wxString> errors = log->Errors();
        const std::vector<wxString> warnings = log->Warnings();
        // The whole list is compared, so a message too many fails as well as a missing one.
        EXPECT_EQ(errors, c.Error ? std::vector<wxString>{c.Error} : std::vector<wxString>{}) << c.Source;
        EXPECT_EQ(warnings, c.Warning ? std::vector<wxString>{c.Warning} : std::vector<wxString>{}) << c.Source;
        // The same item id as before the drop: the heading was not deleted and built again.
        EXPECT_EQ(Cz(c.Source), source) << "items re-created for " << c.Source;
        EXPECT_EQ(Dump(Root()), before);
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B"}));
        EXPECT_EQ(ListTexts(HistoryListBox), (std::vector<wxString>{"C"}));
        EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
    }
}

TEST_F(DragMove, RootCannotBeDragged)
{
    // Cleared first, so that an invalid item afterwards cannot be mistaken for one that was
    // already there, or the other way round.
    CzTreeWindow()->DraggedItem = wxTreeItemId();
    EXPECT_FALSE(BeginDrag(Root()));
    EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
    // The counterpart: the same call accepts an ordinary heading, so the refusal above is due to
    // the root.
    EXPECT_TRUE(BeginDrag(Cz("B")));
    EXPECT_EQ(CzTreeWindow()->DraggedItem, Cz("B"));
}

TEST_F(DragMove, FastDeleteDoesNotKeepTheLists)
{
    // With this option on, a move must still empty both lists, which ExpectMoved checks.
    Command(ID_FastDelete, true);
    Drag(Cz("B"), Cz("C"));
    EXPECT_EQ(Top(), (std::vector<wxString>{"A", "C", "B"}));
    ExpectMoved();
}

TEST_F(DragMove, RealMouseDrag)
{
    CzTree->Expand(Root());
    MouseDrag(OnLabel(Cz("A")), OnLabel(Cz("B")));
    // Mouse events arrive through the window system, so the new order is waited for and not
    // expected at once.
    ASSERT_TRUE(WaitFor([this] { return Top() == std::vector<wxString>{"B", "A", "C"}; }))
        << "order now: " << Top().front();
    Pump(100);
    EXPECT_EQ(EnTop(), (std::vector<wxString>{"EB", "EA", "EC"}));
    EXPECT_TRUE(CurrentDocument->IsModified());
    // The history is left out here, and ExpectMoved is not used, because a selection made after
    // the move may already have added an entry.
    EXPECT_EQ(FoundListBox->GetCount(), 0u);
    // The control selects another heading in place of the deleted one once it
    // is idle; that selection is recorded, nothing stale is.
    const wxTreeItemId selected = CzTree->GetSelection();
    // The record of this item is read below, so it has to be valid.
    ASSERT_TRUE(selected.IsOk());
    // An empty history passes too; an entry that is there must point to the item now selected.
    for (unsigned int i = 0; i < HistoryListBox->GetCount(); ++i)
        EXPECT_EQ(EntryItem(HistoryListBox, i), selected) << HistoryListBox->GetString(i);
    EXPECT_EQ(EnTree->GetSelection(), CzTree->Record(selected)->EnId);
    ExpectTreesPaired(Root(), true);
}

TEST_F(DragMove, RealDragThatStartsBesideEveryLabelMovesNothing)
{
    // B is current: the generic tree names it for any drag that starts where
    // the press selects no other heading.
    CzTree->SelectItem(Cz("B"));
    const wxString before = Dump(Root());

    enum Start
    {
        ExpandButtonOfA,
        RightOfLabelOfC,
        BelowEveryHeading,
    };
    for (const Start start : {ExpandButtonOfA, RightOfLabelOfC, BelowEveryHeading})
    {
        // Adds the number of the start, 0 to 2, to the failures of this round.
        SCOPED_TRACE(start);
        log->Clear();
        wxRect a, c;
        ASSERT_TRUE(CzTree->GetBoundingRect(Cz("A"), a, true));
        ASSERT_TRUE(CzTree->GetBoundingRect(Cz("C"), c, true));
        wxPoint from;
        // Also the flag that the start below every heading needs, so that case does not set it
        // again.
        int expectedFlag = wxTREE_HITTEST_NOWHERE;
        switch (start)
        {
            case ExpandButtonOfA:
                from = wxPoint(a.x - 1, a.y + a.height / 2);
                expectedFlag = wxTREE_HITTEST_ONITEMBUTTON;
                // The width of the gap between label and button is not known, so the point moves
                // left a pixel at a time until the tree reports the button. At the window's edge
                // it stops, and the check after the switch then fails.
                while (from.x > 0 && !(HitFlags(from) & wxTREE_HITTEST_ONITEMBUTTON))
                    --from.x;
                break;
            case RightOfLabelOfC:
                // On the row of C but 30 pixels past its label, which the tree reports apart from
                // a hit on the label.
                from = wxPoint(c.GetRight() + 30, c.y + c.height / 2);
                expectedFlag = wxTREE_HITTEST_ONITEMRIGHT;
                break;
            case BelowEveryHeading:
                // C is the last heading, so three row heights under it there is no item.
                from = wxPoint(c.x + 5, c.GetBottom() + 3 * c.height);
                break;
        }
        // Makes sure that the point is the kind of place the case stands for; otherwise the drag
        // would show nothing about it.
        ASSERT_TRUE(HitFlags(from) & expectedFlag) << HitFlags(from);
        MouseDrag(from, OnLabel(Cz("A")));
        // Leaves time for late events, since a check made at once could come before an unwanted
        // move.
        Pump(200);

        EXPECT_EQ(Dump(Root()), before);
        EXPECT_EQ(Top(), (std::vector<wxString>{"A", "B", "C"}));
        EXPECT_FALSE(CurrentDocument->IsModified());
        // The drag is passed over in silence, unlike a drop on the root, which gives a warning.
        EXPECT_TRUE(log->Warnings().empty());
        EXPECT_TRUE(log->Errors().empty());
        EXPECT_EQ(ListTexts(FoundListBox), (std::vector<wxString>{"B"}));
        EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
    }
}
