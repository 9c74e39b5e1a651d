// The four reference panels under the trees: typing stores into the current
// heading's record, a click selects a line, a double click on a See Also line
// goes to the heading it names.

#include "Harness.h"

#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"

#include <wx/uiaction.h>

namespace
{

// Checks the path from a reference panel to the record of the current heading and, by double
// click, from a panel line to another heading. The fixture loads four headings and makes A
// current; tests then type, click or send mouse events and compare the records with copies taken
// before. RecordTexts is such a copy, holding the six texts of one record. Text may reach a record
// only while a heading is chosen, and refilling the panels must neither change a record nor mark
// the document modified. Real input goes through the event queue and needs WaitFor, whereas
// SendMouse runs the handler at once.
struct RecordTexts
{
    wxString CzSee, CzAlso, EnSee, EnAlso, CzLabel, EnLabel;
    bool operator==(const RecordTexts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of RecordTexts. The labels are printed first to show which heading is
// meant.
void PrintTo(const RecordTexts& r, std::ostream* os)
{
    *os << "{" << r.CzLabel << "|" << r.EnLabel << "|" << r.CzSee << "|" << r.CzAlso << "|" << r.EnSee << "|"
        << r.EnAlso << "}";
}

RecordTexts TextsOf(const ItemData& r)
{
    // The order has to follow the declaration of RecordTexts: all six are strings, so a swap would
    // compile unnoticed.
    return {r.CzSee, r.CzAlso, r.EnSee, r.EnAlso, r.CzLabel, r.EnLabel};
}

} // namespace

class SeeAlsoPanel : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // Each repeated ^b or ^e adds a line to its list, and an empty one adds an empty line. A's
        // CzAlso thus becomes "Nowhere\nB\n\nX*" and its EnAlso "EB\nB".
        MainWindowTest::SetUp();
        // A names B in both See Also lists; X1 and X2 make "X*" ambiguous.
        LoadLines("^_A^aseeA^bNowhere^bB^b^bX*^cEA^dseeEA^eEB^eB\n"
                  "^_B^cEB\n"
                  "^_X1^cEX1\n"
                  "^_X2^cEX2\n");
        // Fills the panels with A's texts and makes them editable, which the tests take as their
        // starting point.
        SynchronizeTrees(Cz("A"));
    }

    SeeAlsoTextCtrlClass* Panel(int id) const
    {
        switch (id)
        {
            case ID_CzSeePanel: return frame->CzSeePanel;
            case ID_CzAlsoPanel: return frame->CzAlsoPanel;
            case ID_EnSeePanel: return frame->EnSeePanel;
            // Any id not listed above also ends here, so pass panel ids only.
            default: return frame->EnAlsoPanel;
        }
    }

    static bool Focus(wxWindow* window)
    {
        window->SetFocus();
        // The focus may arrive later than the SetFocus call, so it is waited for. The result tells
        // whether it came.
        return WaitFor([window] { return wxWindow::FindFocus() == window; });
    }

    // Screen point inside the character at pos.
    static wxPoint ScreenPoint(wxTextCtrl* panel, long pos)
    {
        // PositionToCoords gives the character's upper left corner in client coordinates; the
        // small offset moves the point inside the character.
        const wxPoint client = panel->PositionToCoords(pos);
        return panel->ClientToScreen(client + wxPoint(2, 6));
    }

    // Sends a mouse event through the panel's event table with the caret at pos;
    // gives whether the handler passed the event on.
    static bool SendMouse(wxTextCtrl* panel, wxEventType type, long pos)
    {
        // The event built below carries no mouse coordinates, so the caret is what tells the
        // handler which line is meant.
        panel->SetInsertionPoint(pos);
        wxMouseEvent event(type);
        event.SetEventObject(panel);
        event.SetId(panel->GetId());
        panel->ProcessWindowEvent(event);
        // ProcessWindowEvent has run the handler by now. A skipped event would go on to the
        // control's own handling.
        return event.GetSkipped();
    }

    // Needs the fixture's four headings, since Rec is dereferenced for each. After New they are
    // gone, and EveryRecord has to be used instead.
    std::vector<RecordTexts> AllRecords() const
    {
        std::vector<RecordTexts> texts;
        for (const char* label : {"A", "B", "X1", "X2"})
            texts.push_back(TextsOf(*Rec(label)));
        texts.push_back(TextsOf(*CzTree->Record(CzTree->GetRootItem())));
        return texts;
    }

    // The records of the root and every heading, in tree order.
    std::vector<RecordTexts> EveryRecord() const
    {
        std::vector<RecordTexts> texts;
        std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
        while (!pending.empty())
        {
            const wxTreeItemId item = pending.back();
            pending.pop_back();
            texts.push_back(TextsOf(*CzTree->Record(item)));
            const std::vector<wxTreeItemId> children = ChildrenOf(*CzTree, item);
            // The children go onto the stack in reverse, so the first one is taken next. Below the
            // root X2, X1, B, A are pushed, and A comes off first, followed by its own children
            // before B.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        return texts;
    }

    bool TitleModified() const { return frame->GetTitle().EndsWith(" (modified)"); }
};

TEST_F(SeeAlsoPanel, TypedKeysGoIntoTheRecordAtOnce)
{
    ItemData* a = Rec("A");
    a->EnAlso.clear();
    // The record was changed behind the panel's back. Showing A again empties the panel, so the
    // typed text is all it will hold.
    SynchronizeTrees(Cz("A"));
    const RecordTexts before = TextsOf(*a);
    // Clearing the member directly does not mark the document, so the mark checked below can only
    // come from typing.
    ASSERT_FALSE(CurrentDocument->IsModified());

    wxUIActionSimulator sim;
    SeeAlsoTextCtrlClass* panel = frame->EnAlsoPanel;
    sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 10));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; })) << "click gave no focus";

    sim.Char('x');
    ASSERT_TRUE(WaitFor([a] { return a->EnAlso == "x"; }));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(TitleModified()) << frame->GetTitle();

    sim.Char(WXK_RETURN);
    sim.Text("yz");
    // Return has to be stored as a single "\n", the separator the records use between lines.
    ASSERT_TRUE(WaitFor([a] { return a->EnAlso == "x\nyz"; })) << a->EnAlso;

    // Just the edited member may differ: the other texts and both labels have to match the copy,
    // and the tree items keep their texts.
    RecordTexts expected = before;
    expected.EnAlso = "x\nyz";
    EXPECT_EQ(TextsOf(*a), expected);
    EXPECT_EQ(CzTree->GetItemText(Cz("A")), "A");
    EXPECT_EQ(EnTree->GetItemText(a->EnId), "EA");
}

TEST_F(SeeAlsoPanel, EachPanelEditsItsOwnMember)
{
    struct Case
    {
        int Id;
        // Names the record member that belongs to the panel, so one loop body can check all four.
        RecordText ItemData::*Member;
    };
    const Case cases[] = {
        {ID_CzSeePanel, &ItemData::CzSee},
        {ID_CzAlsoPanel, &ItemData::CzAlso},
        {ID_EnSeePanel, &ItemData::EnSee},
        {ID_EnAlsoPanel, &ItemData::EnAlso},
    };
    for (const Case& c : cases)
    {
        SynchronizeTrees(Cz("A"));
        ItemData* a = Rec("A");
        // Copied anew in each pass, because A keeps the edits of the passes before. After the
        // CzSee pass the copy already ends in "\nnew" there.
        ItemData expected(*a);
        SeeAlsoTextCtrlClass* panel = Panel(c.Id);
        ASSERT_TRUE(Focus(panel)) << c.Id;
        panel->SetInsertionPointEnd();
        // WriteText raises the same text event as typing, so the handler stores the text before
        // the call returns.
        panel->WriteText("\nnew");

        const wxString edited = panel->GetValue();
        EXPECT_TRUE(edited.EndsWith("\nnew")) << c.Id;
        expected.*c.Member = edited;
        EXPECT_EQ(TextsOf(*a), TextsOf(expected)) << c.Id;
        // B is not current and has to stay empty whichever panel is edited.
        EXPECT_EQ(TextsOf(*Rec("B")), (RecordTexts{"", "", "", "", "B", "EB"})) << c.Id;
    }
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(SeeAlsoPanel, RefillingNeverMarksModified)
{
    const std::vector<RecordTexts> before = AllRecords();
    // With the focus in a panel, the refill's text notifications pass the focus test.
    ASSERT_TRUE(Focus(frame->CzAlsoPanel));

    // B's lists are empty, so this clears the focused panel. Were that taken for typing, an empty
    // text would be stored in a record.
    SynchronizeTrees(Cz("B"));
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "");
    EnTree->SelectItem(Rec("A")->EnId); // a user's selection in the English tree
    EXPECT_EQ(CzTree->GetSelection(), Cz("A"));
    EXPECT_EQ(frame->CzSeePanel->GetValue(), "seeA");
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "Nowhere\nB\n\nX*");
    EXPECT_EQ(frame->EnSeePanel->GetValue(), "seeEA");
    EXPECT_EQ(frame->EnAlsoPanel->GetValue(), "EB\nB");

    EXPECT_EQ(AllRecords(), before);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_FALSE(TitleModified()) << frame->GetTitle();
}

TEST_F(SeeAlsoPanel, ReadOnlyOnlyForTheRoot)
{
    SynchronizeTrees(CzTree->GetRootItem());
    for (int id = ID_CzSeePanel; id <= ID_EnAlsoPanel; ++id)
        EXPECT_FALSE(Panel(id)->IsEditable()) << id;
    SynchronizeTrees(Cz("B"));
    for (int id = ID_CzSeePanel; id <= ID_EnAlsoPanel; ++id)
        EXPECT_TRUE(Panel(id)->IsEditable()) << id;
}

TEST_F(SeeAlsoPanel, EditWithoutSelectedHeadingStoresNothing)
{
    const std::vector<RecordTexts> before = AllRecords();
    // With no item selected there is no record to store into, although the panels still show A's
    // texts and can be written to.
    CzTree->Unselect();
    ASSERT_FALSE(CzTree->GetSelection().IsOk());

    for (int id = ID_CzSeePanel; id <= ID_EnAlsoPanel; ++id)
    {
        ASSERT_TRUE(Focus(Panel(id)));
        Panel(id)->WriteText("stray");
    }
    EXPECT_EQ(AllRecords(), before);
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(SeeAlsoPanel, TypingAtStartAfterNewOrLoadReachesNoRecordUntilAHeadingIsChosen)
{
    // GTK makes a new root the selection without a selection event.
    wxUIActionSimulator sim;
    // Types into all four panels and expects them to stay empty and read-only. An ASSERT that
    // fails in here leaves the lambda, not the test.
    auto typeIntoEveryPanel = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_FALSE(CurrentDocument->IsModified());
        // New leaves no A or B to look up, so the records are gathered by walking the tree.
        const std::vector<RecordTexts> before = EveryRecord();
        for (int id = ID_CzSeePanel; id <= ID_EnAlsoPanel; ++id)
        {
            SeeAlsoTextCtrlClass* panel = Panel(id);
            sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 10));
            sim.MouseClick();
            ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; })) << id;
            sim.Text("typed");
            // Nothing is expected to change, so there is no condition to wait for; the keys just
            // get time to arrive.
            Pump(100);
            EXPECT_FALSE(panel->IsEditable()) << id;
            EXPECT_EQ(panel->GetValue(), "") << id;
        }
        EXPECT_EQ(EveryRecord(), before);
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_FALSE(TitleModified()) << frame->GetTitle();
        CurrentDocument->SetModified(false); // after a failure, New and Load would ask a question nobody answers
    };
    const wxString file = ToWx(temp.Path("load.txt"));
    auto load = [&] {
        // The answer has to be ready before the command, because the file dialog opens while the
        // command runs.
        AnswerFileDialogs({file});
        Command(ID_Load);
        ASSERT_EQ(CurrentDocument->FileName(), file);
    };
    auto chooseA = [&] {
        ClickItemLabel(CzTree, Cz("A"));
        ASSERT_TRUE(WaitFor([this] { return frame->CzSeePanel->GetValue() == "seeA"; }));
    };

    Restart(wxString());
    typeIntoEveryPanel("start");
    load();
    // Choosing A fills the panels and makes them editable, so the next Load has something to undo.
    // The same goes for the New further down.
    chooseA();
    load();
    typeIntoEveryPanel("Load");
    chooseA();
    Command(ID_New);
    typeIntoEveryPanel("New");

    // Once a heading is chosen, typing goes to it again.
    load();
    ClickItemLabel(CzTree, Cz("B"));
    // The panel turns editable once the click has made B current. Typing earlier would be lost.
    ASSERT_TRUE(WaitFor([this] { return frame->EnAlsoPanel->IsEditable(); }));
    SeeAlsoTextCtrlClass* panel = frame->EnAlsoPanel;
    sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 10));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; }));
    sim.Text("x");
    // B had no English See Also text, so the one typed letter is its whole value.
    ASSERT_TRUE(WaitFor([this] { return Rec("B")->EnAlso == "x"; })) << Rec("B")->EnAlso;
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(SeeAlsoPanel, CaretTypedIsRefusedWithStatus)
{
    ItemData* a = Rec("A");
    a->CzSee.clear();
    SynchronizeTrees(Cz("A"));
    SeeAlsoTextCtrlClass* panel = frame->CzSeePanel;

    wxUIActionSimulator sim;
    sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 10));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; }));
    // "^" starts a field in the thesaurus file, so it must not get into a record. The letters
    // around it are kept, which leaves "ab" with the caret at 2.
    sim.Text("a^b");
    ASSERT_TRUE(WaitFor([a] { return a->CzSee == "ab"; })) << a->CzSee;
    EXPECT_EQ(panel->GetValue(), "ab");
    EXPECT_EQ(panel->GetInsertionPoint(), 2);

    // The message has to have gone through the log as a status, and it must still be showing after
    // the "b" that followed.
    const std::vector<wxString> statuses = log->Texts(wxLOG_Status);
    const bool told = std::any_of(statuses.begin(), statuses.end(), [](const wxString& s) { return s.Contains("^"); });
    EXPECT_TRUE(told);
    EXPECT_TRUE(Status().Contains("^")) << Status();
}

TEST_F(SeeAlsoPanel, ClickSelectsTheWholeLine)
{
    SeeAlsoTextCtrlClass* panel = frame->CzSeePanel;
    Rec("A")->CzSee = "first\nsecond line\nthird";
    SynchronizeTrees(Cz("A"));
    const long start = panel->XYToPosition(0, 1);
    const long end = panel->XYToPosition(11, 1);

    wxUIActionSimulator sim;
    // Three characters into the line, so a selection that merely starts at the click would be
    // noticed.
    sim.MouseMove(ScreenPoint(panel, start + 3));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] {
        long from = 0, to = 0;
        panel->GetSelection(&from, &to);
        return from == start && to == end;
    })) << panel->GetStringSelection();
    EXPECT_EQ(panel->GetStringSelection(), "second line");
    // The anchor stays at the end, the caret goes to the start.
    EXPECT_EQ(panel->GetInsertionPoint(), start);
    EXPECT_FALSE(CurrentDocument->IsModified());

    // Every panel does the same, on its first and last line too.
    SynchronizeTrees(Cz("A"));
    for (int id = ID_CzSeePanel; id <= ID_EnAlsoPanel; ++id)
    {
        wxTextCtrl* p = Panel(id);
        const int last = p->GetNumberOfLines() - 1;
        for (const int line : {0, last})
        {
            const long lineStart = p->XYToPosition(0, line);
            const long lineEnd = p->XYToPosition(p->GetLineLength(line), line);
            // The caret behind the last character still belongs to that line. The button release
            // is passed on, unlike the double click in the tests below.
            EXPECT_TRUE(SendMouse(p, wxEVT_LEFT_UP, lineEnd));
            long from = 0, to = 0;
            p->GetSelection(&from, &to);
            EXPECT_EQ(from, lineStart) << id << " line " << line;
            EXPECT_EQ(to, lineEnd) << id << " line " << line;
            EXPECT_EQ(p->GetStringSelection(), p->GetLineText(line)) << id;
            EXPECT_EQ(p->GetInsertionPoint(), lineStart) << id << " line " << line;
        }
    }
}

TEST_F(SeeAlsoPanel, RealDoubleClickGoesToTheNamedHeading)
{
    SeeAlsoTextCtrlClass* panel = frame->EnAlsoPanel; // "EB\nB"
    const wxTreeItemId b = Cz("B");

    wxUIActionSimulator sim;
    // Position 1 lies within "EB", the English label of B.
    sim.MouseMove(ScreenPoint(panel, 1));
    sim.MouseDblClick();
    ASSERT_TRUE(WaitFor([b] { return CzTree->GetSelection() == b; }));
    EXPECT_EQ(EnTree->GetSelection(), Rec("B")->EnId);
    // B has no reference texts, so empty panels show that they were refilled for the new heading.
    EXPECT_EQ(frame->EnAlsoPanel->GetValue(), "");
    EXPECT_EQ(frame->CzSeePanel->GetValue(), "");
    EXPECT_EQ(HistoryListBox->GetString(HistoryListBox->GetCount() - 1), "B");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(SeeAlsoPanel, DoubleClickLooksUpTheLineInThePanelsLanguage)
{
    // CzAlso "Nowhere\nB\n\nX*", EnAlso "EB\nB".
    struct Case
    {
        int Id;
        int Line;
        const char* Target; // null: nothing found
    };
    const Case cases[] = {
        {ID_CzAlsoPanel, 1, "B"},
        {ID_EnAlsoPanel, 0, "B"},
        {ID_EnAlsoPanel, 1, nullptr}, // a Czech label in the English panel
        {ID_CzAlsoPanel, 0, nullptr}, // names no heading
        {ID_CzAlsoPanel, 2, nullptr}, // empty line
        {ID_CzAlsoPanel, 3, nullptr}, // fits two headings
    };
    for (const Case& c : cases)
    {
        // A case that finds its target leaves B current, so each pass goes back to A.
        SynchronizeTrees(Cz("A"));
        // Removes the message of the case before, which would otherwise pass for a new one.
        frame->SetStatusText("");
        SeeAlsoTextCtrlClass* panel = Panel(c.Id);
        const long start = panel->XYToPosition(0, c.Line);
        // The event is not passed on whether or not a heading is found; the control's own word
        // selection would replace that of the line.
        EXPECT_FALSE(SendMouse(panel, wxEVT_LEFT_DCLICK, start)) << c.Id << " line " << c.Line;
        if (c.Target)
        {
            EXPECT_EQ(CzTree->GetSelection(), Cz(c.Target)) << c.Id << " line " << c.Line;
            EXPECT_EQ(EnTree->GetSelection(), Rec(c.Target)->EnId) << c.Id << " line " << c.Line;
            EXPECT_EQ(frame->CzAlsoPanel->GetValue(), Rec(c.Target)->CzAlso);
        }
        else
        {
            EXPECT_EQ(Status(), "Duplicate or no such item") << c.Id << " line " << c.Line;
            EXPECT_EQ(CzTree->GetSelection(), Cz("A")) << c.Id << " line " << c.Line;
            EXPECT_EQ(EnTree->GetSelection(), Rec("A")->EnId);
            // The line stays selected from its start to its end.
            long from = 0, to = 0;
            panel->GetSelection(&from, &to);
            EXPECT_EQ(from, start);
            EXPECT_EQ(to, start + panel->GetLineLength(c.Line));
            EXPECT_EQ(panel->GetInsertionPoint(), to); // the caret goes to the end this time
        }
    }
}

TEST_F(SeeAlsoPanel, DoubleClickInSeePanelsDoesNothing)
{
    // Both texts name an existing heading, so if nothing happens it is because of the panel and
    // not a failed lookup.
    Rec("A")->CzSee = "B";
    Rec("A")->EnSee = "EB";
    SynchronizeTrees(Cz("A"));
    for (const int id : {ID_CzSeePanel, ID_EnSeePanel})
    {
        frame->SetStatusText("unchanged");
        wxTextCtrl* panel = Panel(id);
        // Starts from an empty selection, so any word or line selected by the double click would
        // show as from differing from to.
        panel->SetSelection(1, 1);
        // Not passed on either: the control's own word selection must not run.
        EXPECT_FALSE(SendMouse(panel, wxEVT_LEFT_DCLICK, 1)) << id;
        long from = 0, to = 0;
        panel->GetSelection(&from, &to);
        EXPECT_EQ(from, to) << id;
        EXPECT_EQ(CzTree->GetSelection(), Cz("A")) << id;
        EXPECT_EQ(Status(), "unchanged") << id;
    }
}
