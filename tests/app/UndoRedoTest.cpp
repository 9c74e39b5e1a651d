// Undo and redo of every kind of edit, judged by the file the document saves:
// undoing an edit must give back the bytes saved before it, redoing it the
// bytes saved after it. Also the keys and the mouse where the toolkit is
// involved, the modified flag at the save point, the menu texts, the result
// lists, and a long random session.

#include "Harness.h"

#include "core/HeadingWriter.h"
#include "core/RecoveryJournal.h"
#include "model/TreeHeadings.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"
#include "panels/SeeAlsoTextCtrl.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace
{

// Unsorted on purpose: Sort changes the order in both trees, differently in
// each (the English labels sort otherwise than the Czech ones).
const char* const Fixture = "^_Státy^cStates^bEvropa^eEurope\r\n"
                            "^.^_Slovensko^cSlovakia\r\n"
                            "^.^_Česko^cCzechia^aČR^bSlovensko\r\n"
                            "^.^.^_Praha^cPrague\r\n"
                            "^.^.^_Brno^cBrno^aMoravská metropole\r\n"
                            "^.^_Rakousko^cAustria\r\n"
                            "^_Evropa^cEurope^bStáty^eStates\r\n"
                            "^_Asie^cAsia\r\n";

wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

} // namespace

class UndoRedoTest : public DialogFreeTest
{
public:
    // For the tables of cases.
    using MainWindowTest::Command;
    using MainWindowTest::Drag;
    using MainWindowTest::EndLabelEdit;
    using MainWindowTest::frame;
    using MainWindowTest::Rename;
    using MainWindowTest::RenameEnglish;
    using MainWindowTest::TreeCommand;

    void LoadFixture(const std::string& bytes = Fixture)
    {
        LoadFile("fixture.txt", bytes);
        ASSERT_TRUE(Cz(U("Státy")).IsOk());
    }

    // Saves through the Save As command into a file of the test's folder;
    // gives the file's bytes.
    std::string SaveAs(const std::string& name)
    {
        const fs::path path = temp.Path(name);
        AnswerFileDialogs({ToWx(path)});
        Command(ID_SaveAs);
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(path));
        return ReadBytes(path);
    }

    wxString U8(const char* utf8) const { return U(utf8); }
    wxTreeItemId CzU(const char* utf8) const { return Cz(U(utf8)); }
    ItemData* RecU(const char* utf8) const { return Rec(U(utf8)); }

    wxString MenuLabel(int id) const { return frame->GetMenuBar()->FindItem(id)->GetItemLabel(); }
    bool MenuEnabled(int id) const { return frame->GetMenuBar()->IsEnabled(id); }
    wxString Current() const { return CzTree->GetItemText(CzTree->GetSelection()); }


    // New child or sibling from the context menu, and the label typed into
    // its edit box once the edit starts, ended as Enter ends it.
    void NewHeading(int id, const wxTreeItemId& context, const wxString& label)
    {
        TreeCommand(id, context);
        ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() != nullptr; }));
        CzTree->GetEditControl()->SetValue(label);
        CzTree->EndEditLabel(CzTree->GetFocusedItem(), false);
        ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() == nullptr; }));
    }

    void SetFastDelete(bool on)
    {
        frame->GetMenuBar()->FindItem(ID_FastDelete)->Check(on);
        Command(ID_FastDelete, on);
    }

    void DeleteAnsweringYes(const wxTreeItemId& item)
    {
        wxTEST_DIALOG(TreeCommand(ID_DeleteItem, item), wxExpectModal<wxMessageDialog>(wxYES));
    }

    bool Focus(wxWindow* window)
    {
        window->SetFocus();
        return WaitFor([window] { return wxWindow::FindFocus() == window; });
    }

    // The English tree as text, one line per item, indented by depth: its
    // order and labels are what the user sees of it.
    static wxString EnglishTree(const wxTreeItemId& item = EnTree->GetRootItem(), int depth = 0)
    {
        wxString text = wxString(' ', depth) + EnTree->GetItemText(item) + "\n";
        for (const wxTreeItemId& child : ChildrenOf(*EnTree, item))
            text += EnglishTree(child, depth + 1);
        return text;
    }

    // Every entry of both lists names a heading still in the tree, with the
    // label the entry shows.
    static void ExpectListsLive()
    {
        std::set<void*> live;
        std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
        while (!pending.empty())
        {
            const wxTreeItemId item = pending.back();
            pending.pop_back();
            live.insert(item.GetID());
            for (const wxTreeItemId& child : ChildrenOf(*CzTree, item))
                pending.push_back(child);
        }
        for (const ResultList* list : {FoundListBox, HistoryListBox})
            for (unsigned int i = 0; i < list->GetCount(); ++i)
            {
                SCOPED_TRACE(list->GetString(i));
                const wxTreeItemId item = EntryItem(list, i);
                ASSERT_TRUE(item.IsOk());
                ASSERT_TRUE(live.count(item.GetID())) << "entry names a deleted item";
                EXPECT_EQ(CzTree->Record(item)->CzLabel.ToWx(), EntryText(list, i));
            }
    }
};

// --- Every kind of edit, undone and redone ---------------------------------------------

struct EditCase
{
    const char* Name;
    std::function<void(UndoRedoTest&)> Edit;
    const char* StepName;     // as the menus name the step
    const char* UndoCurrent;  // the heading current once it is undone
    const char* RedoCurrent;  // and once it is redone
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EveryEdit : public UndoRedoTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EveryEdit, UndoGivesBackTheSavedBytesAndRedoTheEdited)
{
    const EditCase& c = GetParam();
    LoadFixture();
    const std::string original = SaveAs("original.txt");
    const wxString originalEnglish = EnglishTree();

    c.Edit(*this);
    const std::string edited = SaveAs("edited.txt");
    const wxString editedEnglish = EnglishTree();
    ASSERT_NE(edited, original) << "the edit changed nothing";
    // The whole action is one step, named in the menu.
    EXPECT_EQ(CurrentDocument->History.Count(), 1u);
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo " + U8(c.StepName) + "\tCtrl-Z");

    Command(ID_Undo);
    EXPECT_EQ(SaveAs("undone.txt"), original);
    EXPECT_EQ(EnglishTree(), originalEnglish);
    EXPECT_EQ(Current(), U8(c.UndoCurrent));
    EXPECT_EQ(MenuLabel(ID_Redo), "&Redo " + U8(c.StepName) + "\tCtrl-Shift-Z");
    EXPECT_FALSE(MenuEnabled(ID_Undo));
    ExpectTreesPaired();

    Command(ID_Redo);
    EXPECT_EQ(SaveAs("redone.txt"), edited);
    EXPECT_EQ(EnglishTree(), editedEnglish);
    EXPECT_EQ(Current(), U8(c.RedoCurrent));
    EXPECT_FALSE(MenuEnabled(ID_Redo));
    ExpectTreesPaired();

    // And once more: the steps stay usable after being replayed.
    Command(ID_Undo);
    EXPECT_EQ(DocumentText(), original);
    Command(ID_Redo);
    EXPECT_EQ(DocumentText(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryEdit,
    ::testing::Values(
        EditCase{"CzechRename", [](UndoRedoTest& t) { t.EndLabelEdit(CzTree, t.CzU("Asie"), "Afrika"); }, "rename of 'Asie'", "Asie",
                 "Afrika"},
        EditCase{"EnglishRename", [](UndoRedoTest& t) { t.RenameEnglish(t.CzU("Asie"), "Africa"); },
                 "rename of 'Asie'", "Asie", "Asie"},
        EditCase{"PanelTyping",
                 [](UndoRedoTest& t) {
                     SynchronizeTrees(t.CzU("Brno"));
                     SeeAlsoTextCtrlClass* panel = t.frame->CzSeePanel;
                     ASSERT_TRUE(t.Focus(panel));
                     panel->SetInsertionPointEnd();
                     panel->WriteText(" a");
                     panel->WriteText(t.U8(" Morava"));
                     ASSERT_EQ(t.RecU("Brno")->CzSee.ToWx(), t.U8("Moravská metropole a Morava"));
                 },
                 "typing in 'Brno'", "Brno", "Brno"},
        EditCase{"NewChildWithTypedLabel",
                 [](UndoRedoTest& t) { t.NewHeading(ID_NewChild, t.CzU("Asie"), t.U8("Čína")); },
                 "new heading 'Čína'", "Asie", "Čína"},
        EditCase{"NewSiblingWithTypedLabel",
                 [](UndoRedoTest& t) { t.NewHeading(ID_NewSibling, t.CzU("Praha"), "Ostrava"); },
                 "new heading 'Ostrava'", "Praha", "Ostrava"},
        EditCase{"LeafDelete", [](UndoRedoTest& t) { t.TreeCommand(ID_DeleteItem, t.CzU("Brno")); },
                 "delete of 'Brno'", "Brno", "Česko"},
        EditCase{"RecursiveDelete", [](UndoRedoTest& t) { t.DeleteAnsweringYes(t.CzU("Česko")); },
                 "delete of 'Česko'", "Česko", "Státy"},
        EditCase{"RecursiveFastDelete",
                 [](UndoRedoTest& t) {
                     t.SetFastDelete(true);
                     t.DeleteAnsweringYes(t.CzU("Česko"));
                 },
                 "delete of 'Česko'", "Česko", "Státy"},
        EditCase{"DragMove", [](UndoRedoTest& t) { t.Drag(t.CzU("Česko"), t.CzU("Evropa")); }, "move of 'Česko'",
                 "Česko", "Česko"},
        EditCase{"SortOfHeading", [](UndoRedoTest& t) { t.TreeCommand(ID_Sort, t.CzU("Státy")); },
                 "sort of 'Státy'", "Státy", "Státy"},
        EditCase{"SortOfRoot", [](UndoRedoTest& t) { t.TreeCommand(ID_Sort, CzTree->GetRootItem()); }, "sort of '/'",
                 "/", "/"},
        EditCase{"CompleteAlso", [](UndoRedoTest& t) { t.TreeCommand(ID_CompleteAlso, t.CzU("Česko")); },
                 "Complete \"also\" of 'Česko'", "Česko", "Česko"},
        EditCase{"DeleteAlsoAll", [](UndoRedoTest& t) { t.TreeCommand(ID_DeleteAlsoAll, t.CzU("Státy")); },
                 "Delete \"also\" of 'Státy'", "Státy", "Státy"},
        EditCase{"DeleteAlsoOneLine", [](UndoRedoTest& t) { t.TreeCommand(ID_DeleteAlsoLinkFirst, t.CzU("Státy")); },
                 "Delete \"also\" of 'Státy'", "Státy", "Státy"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.Name); });

// --- Real keys and mouse -----------------------------------------------------------------

TEST_F(UndoRedoTest, F2RenameIsUndoneAndRedoneByTheKeys)
{
    LoadFixture();
    const std::string original = DocumentText();
    FocusOn(CzTree, CzU("Asie"));
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() && CzTree->GetEditControl()->HasFocus(); }));
    CzTree->GetEditControl()->SelectAll();
    sim.Text("Afrika");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return Cz("Afrika").IsOk() && !CzTree->GetEditControl(); }));
    const std::string renamed = DocumentText();

    struct Key
    {
        const char* Name;
        int Code;
        int Modifiers;
        const char* Label; // the heading's label once the key did its work
    };
    const Key keys[] = {
        {"Ctrl+Z", 'z', wxMOD_CONTROL, "Asie"},
        {"Ctrl+Shift+Z", 'z', wxMOD_CONTROL | wxMOD_SHIFT, "Afrika"},
        {"Ctrl+Z again", 'z', wxMOD_CONTROL, "Asie"},
        {"Ctrl+Y", 'y', wxMOD_CONTROL, "Afrika"},
    };
    for (const Key& key : keys)
    {
        SCOPED_TRACE(key.Name);
        ASSERT_TRUE(Focus(CzTree));
        sim.Char(key.Code, key.Modifiers);
        EXPECT_TRUE(WaitFor([&] { return Cz(key.Label).IsOk(); }));
        EXPECT_EQ(DocumentText(), wxString(key.Label) == "Asie" ? original : renamed);
        sim.Char(WXK_ESCAPE); // a menu opened by the key instead would hold the keyboard
        Pump(50);
    }
}

// Ctrl+Z while a label is being edited drops the edit unsaved and undoes
// the step before it; nothing of what was typed is left.
TEST_F(UndoRedoTest, CtrlZDuringALabelEditDropsTheEditAndUndoesTheLastStep)
{
    LoadFixture();
    const std::string original = DocumentText();
    Rename("Evropa", "Europa");
    FocusOn(CzTree, CzU("Asie"));
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() && CzTree->GetEditControl()->HasFocus(); }));
    CzTree->GetEditControl()->SelectAll();
    sim.Text("Typed");
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() && CzTree->GetEditControl()->GetValue() == "Typed"; }));

    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([this] { return Cz("Evropa").IsOk() && !CzTree->GetEditControl(); }));
    Pump(100);
    EXPECT_FALSE(Cz("Typed").IsOk());
    EXPECT_EQ(DocumentText(), original);
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
    EXPECT_FALSE(CurrentDocument->IsModified());
}

// Several keys typed into a panel are one step; Ctrl+Z pressed in the panel
// gives back its text as it was, shown and stored; Ctrl+Y types it again.
TEST_F(UndoRedoTest, KeysTypedInAPanelAreOneStepUndoneFromThePanel)
{
    LoadFixture();
    SynchronizeTrees(CzU("Praha"));
    const std::string original = DocumentText();
    SeeAlsoTextCtrlClass* panel = frame->CzAlsoPanel;
    ASSERT_EQ(panel->GetValue(), "");

    wxUIActionSimulator sim;
    sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 8));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; }));
    sim.Text("Brno");
    sim.Char(WXK_RETURN);
    sim.Text("Vien");
    ASSERT_TRUE(WaitFor([this] { return RecU("Praha")->CzAlso == "Brno\nVien"; })) << RecU("Praha")->CzAlso.ToWx();
    EXPECT_EQ(CurrentDocument->History.Count(), 1u);
    const std::string typed = DocumentText();

    // Typing in another panel of the same heading is a step of its own.
    SeeAlsoTextCtrlClass* other = frame->EnAlsoPanel;
    sim.MouseMove(other->GetScreenRect().GetPosition() + wxPoint(20, 8));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([other] { return wxWindow::FindFocus() == other; }));
    sim.Text("Brno");
    ASSERT_TRUE(WaitFor([this] { return RecU("Praha")->EnAlso == "Brno"; }));
    EXPECT_EQ(CurrentDocument->History.Count(), 2u);

    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return RecU("Praha")->EnAlso.empty(); }));
    EXPECT_EQ(other->GetValue(), "");
    EXPECT_EQ(DocumentText(), typed);

    // Back in the first panel: one more Ctrl+Z takes all its keys back.
    ASSERT_TRUE(Focus(panel));
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return RecU("Praha")->CzAlso.empty(); })) << RecU("Praha")->CzAlso.ToWx();
    EXPECT_EQ(panel->GetValue(), "");
    EXPECT_EQ(DocumentText(), original);
    EXPECT_FALSE(CurrentDocument->IsModified());

    sim.Char('y', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return RecU("Praha")->CzAlso == "Brno\nVien"; }));
    EXPECT_EQ(panel->GetValue(), "Brno\nVien");
    EXPECT_EQ(DocumentText(), typed);
}

TEST_F(UndoRedoTest, MouseDragIsOneStepUndoneByCtrlZ)
{
    LoadFixture();
    const std::string original = DocumentText();
    CzTree->Expand(CzU("Státy"));
    Pump(100);
    wxRect from;
    wxRect to;
    ASSERT_TRUE(CzTree->GetBoundingRect(CzU("Slovensko"), from, true));
    ASSERT_TRUE(CzTree->GetBoundingRect(CzU("Asie"), to, true));
    MouseDragInCzTree(from.GetPosition() + wxPoint(5, from.height / 2), to.GetPosition() + wxPoint(5, to.height / 2));
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetItemParent(CzU("Slovensko")) == CzTree->GetRootItem(); }));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{U8("Státy"), "Evropa", "Asie", "Slovensko"}));
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo move of 'Slovensko'\tCtrl-Z");
    const std::string moved = DocumentText();

    ASSERT_TRUE(Focus(CzTree));
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetItemParent(CzU("Slovensko")) == CzU("Státy"); }));
    EXPECT_EQ(DocumentText(), original);
    EXPECT_EQ(Current(), "Slovensko");
    sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetItemParent(CzU("Slovensko")) == CzTree->GetRootItem(); }));
    EXPECT_EQ(DocumentText(), moved);
    ExpectTreesPaired();
}

// The trees have no Delete key: the context menu's Delete, opened by the
// menu key and chosen by its mnemonic, is the keyboard's way to delete.
TEST_F(UndoRedoTest, RecursiveDeleteByKeysIsUndoneByCtrlZ)
{
    LoadFixture();
    const std::string original = DocumentText();
    FocusOn(CzTree, CzU("Česko"));
    bool opened = false;
    const auto chooseDelete = [&](wxMenuEvent& event) {
        if (event.IsPopup() && !opened)
        {
            opened = true;
            CzTree->CallAfter([] { wxUIActionSimulator().Char('d'); });
        }
        event.Skip();
    };
    CzTree->Bind(wxEVT_MENU_OPEN, chooseDelete);
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char(WXK_MENU);
            EXPECT_TRUE(WaitFor([this] { return !CzU("Česko").IsOk(); }, 5000));
        },
        wxExpectModal<wxMessageDialog>(wxYES));
    CzTree->Unbind(wxEVT_MENU_OPEN, chooseDelete);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(CzU("Praha").IsOk());
    EXPECT_EQ(MenuLabel(ID_Undo), U8("&Undo delete of 'Česko'\tCtrl-Z"));

    ASSERT_TRUE(Focus(CzTree));
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return CzU("Praha").IsOk(); }));
    EXPECT_EQ(DocumentText(), original);
    EXPECT_EQ(Current(), U8("Česko"));
    EXPECT_FALSE(CurrentDocument->IsModified());
    ExpectTreesPaired();
}

// --- The modified flag at the save point ------------------------------------------------

TEST_F(UndoRedoTest, ModifiedFollowsTheSavedState)
{
    LoadFixture();
    const fs::path path = temp.Path("fixture.txt");
    const auto title = [&](bool modified) {
        return wxString(ProgramTitle) + " - " + ToWx(path) + (modified ? " (modified)" : "");
    };
    EXPECT_EQ(frame->GetTitle(), title(false));

    Rename("Asie", "Afrika");
    EXPECT_EQ(frame->GetTitle(), title(true));
    Command(ID_Save);
    EXPECT_EQ(frame->GetTitle(), title(false));
    Rename("Evropa", "Europa");
    EXPECT_EQ(frame->GetTitle(), title(true));

    struct Move
    {
        int Command;
        bool Modified;
    };
    // Back to the save, past it to the load, and forward again.
    for (const Move& move : {Move{ID_Undo, false}, Move{ID_Undo, true}, Move{ID_Redo, false}, Move{ID_Redo, true},
                             Move{ID_Undo, false}})
    {
        Command(move.Command);
        EXPECT_EQ(frame->GetTitle(), title(move.Modified)) << (move.Command == ID_Undo ? "undo" : "redo");
        EXPECT_EQ(CurrentDocument->IsModified(), move.Modified);
    }

    // A new step in place of the one undone after the save: the saved state
    // can come back by undoing it ...
    Rename("Afrika", "Amerika");
    EXPECT_TRUE(CurrentDocument->IsModified());
    Command(ID_Undo);
    EXPECT_EQ(frame->GetTitle(), title(false));
    // ... but not once the saved state itself was undone and replaced.
    Command(ID_Undo); // Afrika -> Asie, as loaded
    Rename("Asie", "Oceanie");
    Command(ID_Undo);
    EXPECT_EQ(frame->GetTitle(), title(true));
    Command(ID_Redo);
    EXPECT_EQ(frame->GetTitle(), title(true));
    EXPECT_NE(ReadBytes(path).find("Afrika"), std::string::npos);
}

TEST_F(UndoRedoTest, LoadAndNewEmptyTheHistory)
{
    struct Case
    {
        const char* Name;
        std::function<void(UndoRedoTest&)> Drop;
    };
    const Case cases[] = {
        {"Load", [](UndoRedoTest& t) { t.LoadFixture(); }},
        {"New", [](UndoRedoTest& t) { t.Command(ID_New); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LoadFixture();
        Rename("Asie", "Afrika");
        Command(ID_Undo);
        Rename("Evropa", "Europa");
        Command(ID_Undo);
        ASSERT_TRUE(MenuEnabled(ID_Redo));
        Rename("Evropa", "Europa");
        CurrentDocument->SetModified(false); // no question before dropping it
        c.Drop(*this);
        EXPECT_EQ(CurrentDocument->History.Count(), 0u);
        EXPECT_FALSE(MenuEnabled(ID_Undo));
        EXPECT_FALSE(MenuEnabled(ID_Redo));
        EXPECT_EQ(MenuLabel(ID_Undo), "&Undo\tCtrl-Z");
        EXPECT_EQ(MenuLabel(ID_Redo), "&Redo\tCtrl-Shift-Z");
        EXPECT_FALSE(CurrentDocument->IsModified());
    }
}

// --- Menu texts -----------------------------------------------------------------------

TEST_F(UndoRedoTest, MenusNameTheStepsAndShowLabelsAsTheyAre)
{
    LoadFixture();
    EXPECT_FALSE(MenuEnabled(ID_Undo));
    EXPECT_FALSE(MenuEnabled(ID_Redo));

    // "&" is no mnemonic, a tab no accelerator.
    Rename("Asie", "Tom & Jerry");
    Rename("Tom & Jerry", "Tab\there");
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo rename of 'Tom && Jerry'\tCtrl-Z");
    EXPECT_TRUE(MenuEnabled(ID_Undo));
    Rename("Tab\there", "Short");
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo rename of 'Tab here'\tCtrl-Z");

    // A long label is shortened in the menu, not in the document.
    const wxString longLabel = wxString('x', 300);
    Rename("Short", longLabel);
    Rename(longLabel, "Back");
    const wxString undo = MenuLabel(ID_Undo);
    EXPECT_TRUE(undo.StartsWith("&Undo rename of 'xxxxxxxxxx")) << undo;
    EXPECT_TRUE(undo.EndsWith("'\tCtrl-Z")) << undo;
    EXPECT_LT(undo.length(), 100u) << undo;
    Command(ID_Undo);
    EXPECT_EQ(CzTree->GetItemText(CzTree->GetSelection()), longLabel);

    // The Czech label names a step; the English one when there is none.
    CurrentDocument->SetModified(false);
    Command(ID_New);
    TreeCommand(ID_NewChild, CzTree->GetRootItem());
    CzTree->PendingLabelEdit.Unset();
    ASSERT_EQ(ChildrenOf(*CzTree, CzTree->GetRootItem()).size(), 1u);
    const ItemData* fresh = CzTree->Record(ChildrenOf(*CzTree, CzTree->GetRootItem()).front());
    SynchronizeTrees(fresh->CzId()); // as a click on it does
    RenameEnglish(fresh->CzId(), "English only");
    RenameEnglish(fresh->CzId(), "Again");
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo rename of 'English only'\tCtrl-Z");

    while (CurrentDocument->History.CanUndo())
        Command(ID_Undo);
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo\tCtrl-Z");
    EXPECT_FALSE(MenuEnabled(ID_Undo));
    EXPECT_EQ(MenuLabel(ID_Redo), "&Redo new heading\tCtrl-Shift-Z");
    EXPECT_TRUE(MenuEnabled(ID_Redo));
}

// A command that changes nothing is no edit: no step, and closing has
// nothing to ask about.
TEST_F(UndoRedoTest, CommandsThatChangeNothingAreNoEdits)
{
    LoadFile("fixture.txt", "^_A^cA^bB^eB\r\n^.^_A1^cA1\r\n^.^_A2^cA2\r\n^_B^cB^bA^eA\r\n");
    const std::string before = DocumentText();
    const struct
    {
        const char* Name;
        std::function<void(UndoRedoTest&)> Do;
    } commands[] = {
        {"sort of headings in order", [](UndoRedoTest& t) { t.TreeCommand(ID_Sort, CzTree->GetRootItem()); }},
        {"sort of a heading in order", [](UndoRedoTest& t) { t.TreeCommand(ID_Sort, t.CzU("A")); }},
        {"complete \"also\" with every link there",
         [](UndoRedoTest& t) { t.TreeCommand(ID_CompleteAlso, t.CzU("A")); }},
        {"delete \"also\" without links", [](UndoRedoTest& t) { t.TreeCommand(ID_DeleteAlsoAll, t.CzU("A1")); }},
        {"drag onto the sibling it follows", [](UndoRedoTest& t) { t.Drag(t.CzU("A2"), t.CzU("A1")); }},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.Name);
        c.Do(*this);
        EXPECT_EQ(DocumentText(), before);
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_FALSE(MenuEnabled(ID_Undo));
    }
    // Not so once something is out of order.
    Rename("A1", "A3");
    CurrentDocument->History.Clear();
    CurrentDocument->SetModified(false);
    TreeCommand(ID_Sort, CzU("A"));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo sort of 'A'\tCtrl-Z");
}

// A step whose heading is no longer there, as if the document had changed
// behind the history's back: undoing or redoing it changes nothing, neither
// the document, nor the history, nor the recovery journal, and says so.
TEST_F(UndoRedoTest, StepThatCannotBeAppliedLeavesEverythingAsItWas)
{
    LoadFixture();
    const fs::path file = temp.Path("fixture.txt");
    auto journal = [&] {
        std::string bytes;
        const std::string key = RecoveryKey(file.string());
        for (const auto& entry : fs::directory_iterator(RecoveryFolder()))
            if (entry.path().filename().string().starts_with(key + ".") && entry.path().extension() == ".journal")
                bytes += ReadBytes(entry.path());
        return bytes;
    };
    Rename("Asie", "Asien");

    // Undone backwards: Evropa's change applies, then Rakousko's fails, and
    // Evropa's is taken back.
    const uint32_t rakousko = CzTree->HandleOf(CzU("Rakousko"));
    const ItemData& evropa = *RecU("Evropa");
    HeadingRecord renamed = evropa;
    renamed.CzLabel = RecordText::FromUtf8("Evropa nová");
    UndoStep step;
    step.Name = "test step";
    step.UndoFocus = step.RedoFocus = evropa.Handle;
    step.Changes.push_back(RecordChange{rakousko, *RecU("Rakousko"), *RecU("Rakousko")});
    step.Changes.push_back(RecordChange{evropa.Handle, evropa, renamed});
    CzTree->SetTexts(evropa.CzId(), renamed);
    RecordStep(std::move(step));
    CzTree->RemoveSubtree(CzU("Rakousko"));

    const std::string before = DocumentText(), journalBefore = journal();
    ASSERT_FALSE(journalBefore.empty());
    Command(ID_Undo);
    EXPECT_EQ(DocumentText(), before);
    EXPECT_EQ(journal(), journalBefore);
    EXPECT_EQ(MenuLabel(ID_Undo), "&Undo test step\tCtrl-Z");
    EXPECT_FALSE(MenuEnabled(ID_Redo));
    EXPECT_TRUE(CurrentDocument->IsModified());
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(log->Errors().front(),
              "Cannot undo test step: the headings it changed are no longer as it left them.");

    // Redo of a step whose heading went meanwhile.
    log->Clear();
    CurrentDocument->History.Undone(); // past the broken step, as if it had been undone
    Command(ID_Undo);                  // the rename of Asie
    ASSERT_EQ(MenuLabel(ID_Redo), "&Redo rename of 'Asie'\tCtrl-Shift-Z");
    CzTree->RemoveSubtree(CzU("Asie"));
    const std::string beforeRedo = DocumentText(), journalBeforeRedo = journal();
    Command(ID_Redo);
    EXPECT_EQ(DocumentText(), beforeRedo);
    EXPECT_EQ(journal(), journalBeforeRedo);
    EXPECT_EQ(MenuLabel(ID_Redo), "&Redo rename of 'Asie'\tCtrl-Shift-Z");
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(log->Errors().front(),
              "Cannot redo rename of 'Asie': the headings it changes are no longer as it found them.");
}

// --- The result lists ----------------------------------------------------------------------

// Undo and redo delete, insert and move headings on new items; an entry of
// either list must never be left naming an item that is gone, which a new
// item may be created at.
TEST_F(UndoRedoTest, ListsKeepNoEntryOfAHeadingGoneOrMoved)
{
    for (const bool fast : {false, true})
    {
        SCOPED_TRACE(fast ? "Fast Delete" : "plain delete");
        LoadFixture();
        SetFastDelete(fast);
        const auto fill = [this] {
            FindInSearchWindow("*", ListMode_Replace);
            for (const char* label : {"Praha", "Brno", "Česko", "Asie", "Praha"})
                SynchronizeTrees(CzU(label));
            ASSERT_GE(FoundListBox->GetCount(), 8u);
            ASSERT_GE(HistoryListBox->GetCount(), 5u);
            ExpectListsLive();
        };
        const auto step = [this](int command, const char* what) {
            SCOPED_TRACE(what);
            Command(command);
            ExpectListsLive();
        };

        fill();
        DeleteAnsweringYes(CzU("Česko"));
        ExpectListsLive();
        step(ID_Undo, "undo of delete");
        fill(); // the lists now name the headings put back
        step(ID_Redo, "redo of delete");
        step(ID_Undo, "undo of delete again");

        fill();
        Drag(CzU("Česko"), CzU("Asie"));
        ExpectListsLive();
        fill();
        step(ID_Undo, "undo of move");
        fill();
        step(ID_Redo, "redo of move");

        NewHeading(ID_NewChild, CzU("Praha"), "Smíchov");
        fill();
        SynchronizeTrees(CzU("Smíchov"));
        step(ID_Undo, "undo of new heading");
        EXPECT_FALSE(CzU("Smíchov").IsOk());
        step(ID_Redo, "redo of new heading");
        fill();
        SynchronizeTrees(CzU("Smíchov"));
        step(ID_Undo, "undo of new heading again");
        if (HasFailure())
            break;
    }
}

// --- A long session -----------------------------------------------------------------------

// Some hundreds of random edits, undos and redos on fifty headings. After
// every one the document must be the state of its place in the history,
// and undoing everything must lead back to the file loaded, byte for byte.
TEST_F(UndoRedoTest, RandomSessionUndoesToTheLoadedFileAndRedoesToTheEnd)
{
    std::string fixture;
    const auto line = [&](int depth, const std::string& cz, const std::string& en, const std::string& extra) {
        for (int d = 0; d < depth; ++d)
            fixture += "^.";
        fixture += "^_" + cz + "^c" + en + extra + "\r\n";
    };
    const int grandchildren[] = {2, 2, 1, 0};
    for (int t = 0; t < 5; ++t)
    {
        const std::string next = std::to_string((t + 1) % 5);
        line(0, "Téma " + std::to_string(t), "Topic " + std::to_string(t), "^bTéma " + next + "^eTopic " + next);
        for (int c = 0; c < 4; ++c)
        {
            const std::string id = std::to_string(t) + "." + std::to_string(c);
            line(1, "Téma " + id, "Topic " + id, c % 2 ? "^bTéma " + next + "^aviz " + id : "");
            for (int g = 0; g < grandchildren[c]; ++g)
                line(2, "Téma " + id + "." + std::to_string(g), "Topic " + id + "." + std::to_string(g), "");
        }
    }
    LoadFile("session.txt", fixture);
    ASSERT_EQ(CzTree->GetCount(), 51u);
    const std::string loaded = SaveAs("loaded.txt");
    ASSERT_EQ(DocumentText(), loaded);

    UndoHistory& history = CurrentDocument->History;
    std::vector<std::string> states{DocumentText()}; // states[i]: after i steps
    size_t done = 0;
    std::mt19937 random(20240611);
    const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    const auto items = [] {
        std::vector<wxTreeItemId> all;
        std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
        while (!pending.empty())
        {
            all.push_back(pending.back());
            pending.pop_back();
            for (const wxTreeItemId& child : ChildrenOf(*CzTree, all.back()))
                pending.push_back(child);
        }
        return all; // the root first
    };
    const auto heading = [&](const std::vector<wxTreeItemId>& all) { return all[1 + pick(all.size() - 1)]; };
    const auto within = [](wxTreeItemId item, const wxTreeItemId& top) {
        for (; item.IsOk(); item = CzTree->GetItemParent(item))
            if (item == top)
                return true;
        return false;
    };
    SeeAlsoTextCtrlClass* const panels[] = {frame->CzSeePanel, frame->CzAlsoPanel, frame->EnSeePanel,
                                            frame->EnAlsoPanel};
    const char* const words[] = {"Téma 1", "Téma 2.3", "Topic 4.1", "volný text", "Téma 0.0.1"};

    enum Kind { CzRename, EnRename, NewChild, NewSibling, Delete, Move, Sort, Panel, Complete, DeleteAlso, Undo, Redo,
                FastDelete };
    const std::discrete_distribution<int> kinds{8, 4, 7, 7, 5, 9, 3, 12, 3, 3, 9, 6, 1};
    int counter = 0;
    bool addedHeading = false; // by the last round: its label joins the step
    for (int round = 0; round < 200 && !HasFailure(); ++round)
    {
        const std::vector<wxTreeItemId> all = items();
        int kind = std::discrete_distribution<int>(kinds)(random);
        if (all.size() < 2 && kind != Undo && kind != Redo)
            kind = NewChild; // of the root, the only item left
        SCOPED_TRACE(testing::Message() << "round " << round << ", kind " << kind);
        const wxString label = wxString::Format("N%d", ++counter);
        switch (kind)
        {
            case CzRename:
            {
                EndLabelEdit(CzTree, heading(all), label);
                break;
            }
            case EnRename: RenameEnglish(heading(all), "E" + label); break;
            case NewChild:
            case NewSibling:
            {
                const wxTreeItemId context = kind == NewChild ? all[pick(all.size())] : heading(all);
                TreeCommand(kind == NewChild ? ID_NewChild : ID_NewSibling, context);
                // No edit box: the label, when one is given, comes as an ended edit.
                CzTree->PendingLabelEdit.Unset();
                const wxTreeItemId created = kind == NewChild
                                                 ? ChildrenOf(*CzTree, context).front()
                                                 : CzTree->GetNextSibling(context);
                ASSERT_TRUE(created.IsOk());
                if (pick(4) != 0)
                    EndLabelEdit(CzTree, created, label);
                break;
            }
            case Delete:
            {
                const wxTreeItemId item = heading(all);
                if (CzTree->ItemHasChildren(item))
                    DeleteAnsweringYes(item);
                else
                    TreeCommand(ID_DeleteItem, item);
                break;
            }
            case Move:
            {
                if (all.size() < 3)
                    break;
                const wxTreeItemId source = heading(all);
                wxTreeItemId target = heading(all);
                for (int tries = 0; tries < 10 && within(target, source); ++tries)
                    target = heading(all);
                if (!within(target, source))
                    Drag(source, target);
                break;
            }
            case Sort:
            {
                wxTreeItemId item = all[pick(all.size())];
                if (!CzTree->ItemHasChildren(item))
                    item = CzTree->GetRootItem();
                TreeCommand(ID_Sort, item);
                break;
            }
            case Panel:
            {
                const wxTreeItemId item = heading(all);
                SynchronizeTrees(item);
                SeeAlsoTextCtrlClass* panel = panels[pick(4)];
                wxWindow* focus = wxWindow::FindFocus();
                if (std::find(std::begin(panels), std::end(panels), focus) == std::end(panels))
                {
                    ASSERT_TRUE(Focus(panel));
                }
                wxString text;
                for (size_t n = pick(3); n > 0; --n)
                    text += U8(words[pick(std::size(words))]) + "\n";
                panel->SetValue(text + label);
                break;
            }
            case Complete: TreeCommand(ID_CompleteAlso, heading(all)); break;
            case DeleteAlso: TreeCommand(ID_DeleteAlsoAll, heading(all)); break;
            case Undo:
                Command(ID_Undo);
                if (done > 0)
                    --done;
                break;
            case Redo:
                Command(ID_Redo);
                if (done + 1 < states.size())
                    ++done;
                break;
            case FastDelete: SetFastDelete(!CzTree->FastDelete); break;
        }
        const std::string now = DocumentText();
        const bool lastAddedHeading = addedHeading;
        addedHeading = (kind == NewChild || kind == NewSibling) && history.Count() == done + 1;
        if (kind == Undo || kind == Redo || history.CanRedo())
        {
            // Nothing recorded, nothing changed; or a step replayed.
            EXPECT_EQ(now, states[done]);
        }
        else if (history.Count() == done + 1)
        {
            states.resize(done + 1);
            states.push_back(now);
            ++done;
        }
        else
        {
            // Typing joins the step before; anything else changes nothing
            // without a step.
            ASSERT_EQ(history.Count(), done);
            if (now != states[done])
            {
                const bool labelOfNewHeading = (kind == CzRename || kind == EnRename) && lastAddedHeading;
                EXPECT_TRUE(kind == Panel || labelOfNewHeading) << "a change without a step";
                states[done] = now;
            }
        }
        ExpectTreesPaired();
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(states.size(), 60u);

    while (history.CanUndo())
    {
        Command(ID_Undo);
        ASSERT_GT(done, 0u);
        --done;
        ASSERT_EQ(DocumentText(), states[done]) << "undo to step " << done;
    }
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(SaveAs("undone.txt"), loaded);
    ExpectTreesPaired();

    while (history.CanRedo())
    {
        Command(ID_Redo);
        ++done;
        ASSERT_EQ(DocumentText(), states[done]) << "redo to step " << done;
    }
    EXPECT_EQ(SaveAs("redone.txt"), states.back());
    ExpectTreesPaired();
}
