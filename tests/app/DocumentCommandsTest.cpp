// The commands of the File and Command menus as a user meets them: questions
// before changes are dropped, saving under a name or a new one, Undo, Copy
// label and the Fast Delete switch.

#include "Harness.h"

#include <wx/filedlg.h>

#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;

namespace
{

// A Yes/No/Cancel question with this caption and message, answered so.
class Question : public wxExpectModalBase<wxMessageDialog, Question>
{
public:
    // The answer is one of the message box results wxYES, wxNO or wxCANCEL, not a dialog id. In
    // the initialisers the name in parentheses is the parameter, which hides the member of the
    // same name.
    Question(int answer, const wxString& caption, const wxString& message)
        : answer(answer), caption(caption), message(message)
    {
    }

protected:
    // Runs in place of showing the dialog, and what it returns becomes the result of ShowModal.
    // The checks are EXPECTs, so a wrong caption or text still gets its answer and the command
    // under test runs to its end.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), caption);
        EXPECT_EQ(dialog->GetMessage(), message);
        const long style = dialog->GetMessageDialogStyle();
        // wxYES_NO stands for two bits, so the masked style is compared as a whole. A plain truth
        // test would pass with just one of the three buttons there.
        EXPECT_EQ(style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        EXPECT_TRUE(style & wxICON_QUESTION);
        // ShowModal reports wxID_ values while the cases are written with wxYES and its kin, hence
        // the translation. Any value other than wxYES and wxNO counts as Cancel.
        switch (answer)
        {
            case wxYES: return wxID_YES;
            case wxNO: return wxID_NO;
            default: return wxID_CANCEL;
        }
    }

private:
    int answer;
    wxString caption;
    wxString message;
};

// Gives the ending of a generated test name, so it must stay free of spaces and punctuation, which
// googletest refuses in names.
const char* AnswerName(int answer)
{
    return answer == wxYES ? "Yes" : answer == wxNO ? "No" : "Cancel";
}


} // namespace

// The helpers work on the program's globals, such as CurrentDocument and the two trees. A test
// normally starts with OpenDoc, because Change and Select look up headings of the sample by their
// labels.
class DocumentCommandsTest : public DialogFreeTest
{
protected:
    // Two top headings, Alpha and Gamma, with Beta one level below Alpha. Several tests compare
    // saved files with this text byte for byte, so it has to stay exactly in the form the program
    // writes, CRLF line ends included.
    static constexpr const char* Doc = "^_Alpha^aSee^bBeta^cAlphaEn^eBetaEn\r\n"
                                       "^.^_Beta^bAlpha^cBetaEn^eAlphaEn\r\n"
                                       "^_Gamma^cGammaEn\r\n";

    // Opens the sample document through the Load command.
    fs::path OpenDoc(const std::string& name = "doc.txt")
    {
        const fs::path path = temp.Write(name, Doc);
        // The answer is queued before the command runs, because the command asks for the file
        // while it is being handled.
        AnswerFileDialogs({ToWx(path)});
        Command(ID_Load);
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(path));
        // Forgets the dialog this helper caused, so that a test finds in the list just the dialogs
        // of its own commands.
        fileDialogMessages.clear();
        return path;
    }

    // An edit of a reference list, stored the way the panel stores it.
    void Change()
    {
        Rec("Alpha")->CzSee = "changed";
        // The question before dropping a document depends on this flag. Tests that expect the
        // question rely on it being set here.
        CurrentDocument->SetModified(true);
    }

    static wxString Title(const wxString& name, bool modified)
    {
        return wxString(ProgramTitle) + " - " + name + (modified ? " (modified)" : "");
    }

    // Selecting in the Czech tree must also move the English selection to the paired item, and
    // both are checked. A failed ASSERT leaves just this helper, not the test that called it.
    void Select(const wxString& label)
    {
        CzTree->SelectItem(Cz(label));
        ASSERT_EQ(CzTree->GetSelection(), Cz(label));
        ASSERT_EQ(EnTree->GetSelection(), Rec(label)->EnId);
    }

    // Gives a window the keyboard focus and waits until it has it.
    bool Focus(wxWindow* window)
    {
        // The focus may arrive only after events have been handled, so it is polled for. The
        // result is returned for the caller to assert on, since keys or commands sent without the
        // focus would test something else.
        window->SetFocus();
        return WaitFor([window] { return wxWindow::FindFocus() == window; });
    }
};

// Runs New, Load and Exit in a row on a document without changes. No dialog expectation surrounds
// the commands, since no question should come.
TEST_F(DocumentCommandsTest, UnmodifiedDocumentIsDroppedWithoutQuestion)
{
    OpenDoc();
    Command(ID_New);
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_EQ(frame->GetTitle(), Title("NoName", false));
    EXPECT_TRUE(CzChildren(CzTree->GetRootItem()).empty());
    EXPECT_TRUE(EnChildren(EnTree->GetRootItem()).empty());

    const fs::path doc = OpenDoc();
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"Alpha", "Gamma"}));
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));

    Command(ID_Exit);
    // The main window goes away while later events are handled, not inside the command, so the
    // test waits for the global pointer to become null.
    EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }));
}

// The path given to Load does not exist. One error naming it must be logged, and the name, the
// title and the headings of the open document must survive.
TEST_F(DocumentCommandsTest, FailedLoadKeepsDocument)
{
    const fs::path doc = OpenDoc();
    AnswerFileDialogs({ToWx(temp.Path("absent.txt"))});
    Command(ID_Load);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find(ToWx(temp.Path("absent.txt"))), wxString::npos);
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));
    EXPECT_TRUE(Cz("Beta").IsOk());
}

// --- The question before changes are dropped ----------------------------------

enum class DroppingCommand
{
    New,
    Load,
    Exit,
};

class SaveQuestion : public DocumentCommandsTest,
                     public ::testing::WithParamInterface<std::tuple<DroppingCommand, int>>
{
};

// Runs nine times, for three commands with three answers each. The file on disk is checked first
// for all of them, then a cancelled command must have left everything in place, and otherwise the
// result of the particular command is checked.
TEST_P(SaveQuestion, AnswerDecidesWhetherCommandGoesOn)
{
    const auto [command, answer] = GetParam();
    const fs::path doc = OpenDoc();
    const fs::path other = temp.Write("other.txt", "^_Other\r\n");
    Change();

    const bool exit = command == DroppingCommand::Exit;
    const wxString caption = command == DroppingCommand::New ? "New" : command == DroppingCommand::Load ? "Load" : "Quit";
    const wxString message = exit ? "Save before exitting?" : "Save modified tree?";
    // Queued for each case, though just a Load that goes on uses it. With Cancel the message list
    // must stay empty, which shows that the question comes before the file dialog.
    AnswerFileDialogs({ToWx(other)});
    const int id = command == DroppingCommand::New ? ID_New : command == DroppingCommand::Load ? ID_Load : ID_Exit;
    // Fails when the question does not come up. The command returns after the question was
    // answered, so the results can be checked straight away, except for the closing of the window.
    wxTEST_DIALOG(Command(id), Question(answer, caption, message));

    // Yes writes the changed reference into the file before the command goes on. No and Cancel
    // must leave the bytes as they were loaded.
    EXPECT_EQ(ReadBytes(doc), answer == wxYES ? std::string("^_Alpha^achanged^bBeta^cAlphaEn^eBetaEn\r\n"
                                                            "^.^_Beta^bAlpha^cBetaEn^eAlphaEn\r\n"
                                                            "^_Gamma^cGammaEn\r\n")
                                              : std::string(Doc));
    if (answer == wxCANCEL)
    {
        // Nothing happened: same document, same changes, window still there.
        EXPECT_TRUE(fileDialogMessages.empty());
        ASSERT_EQ(MainFrame, frame);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), true));
        EXPECT_EQ(Rec("Alpha")->CzSee, "changed");
        return;
    }
    switch (command)
    {
        case DroppingCommand::New:
            EXPECT_TRUE(CurrentDocument->FileName().empty());
            EXPECT_TRUE(CzChildren(CzTree->GetRootItem()).empty());
            EXPECT_EQ(frame->GetTitle(), Title("NoName", false));
            break;
        case DroppingCommand::Load:
            // A single dialog, even after Yes: the document has a name, so saving it does not go
            // through Save As.
            EXPECT_EQ(fileDialogMessages, (std::vector<wxString>{"Load"}));
            EXPECT_EQ(CurrentDocument->FileName(), ToWx(other));
            EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"Other"}));
            EXPECT_EQ(frame->GetTitle(), Title(ToWx(other), false));
            break;
        case DroppingCommand::Exit:
            EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }));
            // Returns instead of breaking, because the check after the switch reads the document,
            // and here the main window is already gone.
            return;
    }
    EXPECT_FALSE(CurrentDocument->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestion,
    ::testing::Combine(::testing::Values(DroppingCommand::New, DroppingCommand::Load, DroppingCommand::Exit),
                       ::testing::Values(wxYES, wxNO, wxCANCEL)),
    [](const ::testing::TestParamInfo<std::tuple<DroppingCommand, int>>& info) {
        // Builds names such as NewYes or ExitCancel from the two parameters. Each combination has
        // to give a different name.
        const DroppingCommand command = std::get<0>(info.param);
        const char* name = command == DroppingCommand::New ? "New" : command == DroppingCommand::Load ? "Load" : "Exit";
        return std::string(name) + AnswerName(std::get<1>(info.param));
    });

struct UnnamedCase
{
    const char* Name;
    std::vector<wxString> SaveAsAnswers; // paths below the test folder; empty cancels
    // The reply to the second question, which comes after the first round saved nothing.
    int SecondAnswer;
    // Whether New is carried out in the end. If so the document is unmodified afterwards,
    // otherwise the changes are still there.
    bool GoesOn;
    const char* SavedAs = nullptr; // where the document ends up, if anywhere
};

// googletest finds this by the type of its argument and prints the name of the case in messages,
// instead of the raw bytes of the struct.
void PrintTo(const UnnamedCase& c, std::ostream* os)
{
    *os << c.Name;
}

class UnnamedYes : public DocumentCommandsTest, public ::testing::WithParamInterface<UnnamedCase>
{
};

// Yes to the question on a document without a name leads to Save As; when
// that saves nothing, the question comes again.
TEST_P(UnnamedYes, AsksAgainWhenNothingWasSaved)
{
    const UnnamedCase& c = GetParam();
    Command(ID_New);
    CurrentDocument->SetModified(true);
    std::vector<wxString> answers;
    // An empty name stays empty and cancels the dialog, the others become paths in the test
    // folder. With {"", "saved.txt"} the first Save As is cancelled, the second question is
    // answered Yes, and the second Save As writes saved.txt, after which New goes on.
    for (const wxString& name : c.SaveAsAnswers)
        answers.push_back(name.empty() ? wxString() : ToWx(temp.Path(name.ToStdString())));
    AnswerFileDialogs(answers);

    // Two questions are expected in this order, both with the caption of the command that was
    // started, not of Save As.
    wxTEST_DIALOG(Command(ID_New), Question(wxYES, "New", "Save modified tree?"),
                  Question(c.SecondAnswer, "New", "Save modified tree?"));

    // One Save As for each queued answer: one where the second question gets Cancel or No, two
    // where it gets Yes.
    EXPECT_EQ(fileDialogMessages, std::vector<wxString>(c.SaveAsAnswers.size(), "Save As"));
    EXPECT_EQ(CurrentDocument->IsModified(), !c.GoesOn);
    if (c.SavedAs)
    {
        EXPECT_TRUE(fs::exists(temp.Path(c.SavedAs)));
        // The document holds no headings, so the saved file exists but has no bytes.
        EXPECT_EQ(ReadBytes(temp.Path(c.SavedAs)), "");
    }
    // The document had no name before and still has none.
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_EQ(frame->GetTitle(), Title("NoName", !c.GoesOn));
    // Saving to missing/x.txt must fail rather than create the folder on the way.
    EXPECT_FALSE(fs::exists(temp.Path("missing")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnnamedYes,
    ::testing::Values(UnnamedCase{"CancelledSaveAsThenCancel", {""}, wxCANCEL, false},
                      UnnamedCase{"CancelledSaveAsThenNo", {""}, wxNO, true},
                      UnnamedCase{"CancelledSaveAsThenYesSaves", {"", "saved.txt"}, wxYES, true, "saved.txt"},
                      UnnamedCase{"FailedWriteThenCancel", {"missing/x.txt"}, wxCANCEL, false}),
    [](const ::testing::TestParamInfo<UnnamedCase>& info) { return std::string(info.param.Name); });

// The folder of the chosen file does not exist, so the write fails. The error must be logged once
// with the path, and the question must come again under the caption of Load. Cancel then stops
// Load before it asks for a file.
TEST_F(DocumentCommandsTest, UnnamedYesWithFailedWriteReportsError)
{
    Command(ID_New);
    CurrentDocument->SetModified(true);
    AnswerFileDialogs({ToWx(temp.Path("missing") / "x.txt")});
    wxTEST_DIALOG(Command(ID_Load), Question(wxYES, "Load", "Save modified tree?"),
                  Question(wxCANCEL, "Load", "Save modified tree?"));
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find(ToWx(temp.Path("missing") / "x.txt")), wxString::npos);
    EXPECT_TRUE(CurrentDocument->IsModified());
}

TEST_F(DocumentCommandsTest, CloseBoxWithCancelKeepsChanges)
{
    const fs::path doc = OpenDoc();
    Change();
    // Close(false) lets the close handler refuse, as the close box of a window does. Cancel must
    // lead to that refusal.
    wxTEST_DIALOG(frame->Close(false), Question(wxCANCEL, "Quit", "Save before exitting?"));
    // A window that was closed after all would disappear only while events are handled, so they
    // get some time before the window is checked.
    Pump(50);
    ASSERT_EQ(MainFrame, frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(Rec("Alpha")->CzSee, "changed");
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(ReadBytes(doc), Doc);
}

TEST_F(DocumentCommandsTest, CloseThatCannotBeRefusedAsksNothing)
{
    OpenDoc();
    Change();
    // With true the handler has no right to refuse, so a question with Cancel would make no sense.
    // The window must go even though the document is modified.
    frame->Close(true);
    EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }));
}

// --- Save and Save As ----------------------------------------------------------

TEST_F(DocumentCommandsTest, SaveOnUnnamedDocumentAsksForName)
{
    // Puts one file into the test folder, which the count of directory entries below relies on.
    // New then leaves a document without a name.
    OpenDoc();
    Command(ID_New);
    CurrentDocument->SetModified(true);

    // An empty answer cancels the dialog. Save must then keep the changes, the missing name and
    // the modified title.
    AnswerFileDialogs({""});
    Command(ID_Save);
    EXPECT_EQ(fileDialogMessages, (std::vector<wxString>{"Save As"}));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_EQ(frame->GetTitle(), Title("NoName", true));
    // Nothing but the document loaded at the start was written.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path("")), fs::directory_iterator()), 1);

    const fs::path target = temp.Path("named.txt");
    AnswerFileDialogs({ToWx(target)});
    Command(ID_Save);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(target));
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(target), false));
}

TEST_F(DocumentCommandsTest, SaveKeepsNameAndClearsModified)
{
    const fs::path doc = OpenDoc();
    Change();
    Command(ID_Save);
    EXPECT_TRUE(fileDialogMessages.empty());
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));
    EXPECT_NE(ReadBytes(doc).find("^achanged"), std::string::npos);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(DocumentCommandsTest, SaveAsRenamesEvenWithoutChanges)
{
    const fs::path doc = OpenDoc();
    const fs::path copy = temp.Path("copy.txt");
    AnswerFileDialogs({ToWx(copy)});
    Command(ID_SaveAs);
    EXPECT_EQ(fileDialogMessages, (std::vector<wxString>{"Save As"}));
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(copy));
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(copy), false));
    // Writing the loaded sample gives the same bytes again, so loading and saving lose nothing of
    // it.
    EXPECT_EQ(ReadBytes(copy), Doc);

    // From now on Save goes to the new name.
    Change();
    Command(ID_Save);
    EXPECT_NE(ReadBytes(copy).find("^achanged"), std::string::npos);
    // The first file must keep its old contents, or Save would still be writing to the name from
    // before Save As.
    EXPECT_EQ(ReadBytes(doc), Doc);
}

TEST_F(DocumentCommandsTest, CancelledSaveAsChangesNothing)
{
    const fs::path doc = OpenDoc();
    Change();
    AnswerFileDialogs({""});
    Command(ID_SaveAs);
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), true));
    EXPECT_EQ(ReadBytes(doc), Doc);
}

// --- Undo --------------------------------------------------------------------------

TEST_F(DocumentCommandsTest, UndoRightAfterSelectingTakesBackTheLastEditWhereverItWas)
{
    OpenDoc();
    Select("Gamma");
    Rename("Gamma", "Omega");
    ASSERT_EQ(Rec("Omega")->CzLabel, "Omega");
    // Moves the selection away from the edited heading. Undo must work on the last edit, not on
    // what is selected, and bring the selection back to Gamma.
    Select("Alpha");

    Command(ID_Undo);
    EXPECT_EQ(CzTree->GetItemText(Cz("Gamma")), "Gamma");
    EXPECT_EQ(CzTree->GetSelection(), Cz("Gamma"));
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(DocumentCommandsTest, UndoAfterNewLeavesRootAlone)
{
    OpenDoc();
    Select("Alpha");
    // The Undo copy still holds Alpha, whose items are gone with the old trees.
    Command(ID_New);
    Command(ID_Undo);
    // The root has a record of its own with "/" as both labels. An Undo that put the old heading's
    // values into whatever is selected would show up here.
    const ItemData* root = CzTree->Record(CzTree->GetRootItem());
    EXPECT_EQ(root->CzLabel, "/");
    EXPECT_EQ(root->EnLabel, "/");
    EXPECT_EQ(root->CzSee, "");
    EXPECT_EQ(CzTree->GetItemText(CzTree->GetRootItem()), "/");
    EXPECT_EQ(EnTree->GetItemText(EnTree->GetRootItem()), "/");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(DocumentCommandsTest, UndoAfterTypingInPanelRestoresText)
{
    OpenDoc();
    Select("Alpha");
    SeeAlsoTextCtrlClass* panel = frame->CzSeePanel;
    ASSERT_EQ(panel->GetValue(), "See");

    // Click into the panel and type at the end of its text.
    wxUIActionSimulator sim;
    // A point just inside the top left corner of the panel, in screen coordinates, which MouseMove
    // takes.
    const wxPoint centre = panel->GetScreenRect().GetPosition() + wxPoint(20, 8);
    sim.MouseMove(centre);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; }));
    // The click leaves the cursor where it hit the text. Moving it to the end makes the result
    // certain: "See" and "xy" give "Seexy".
    panel->SetInsertionPointEnd();
    sim.Text("xy");
    // Simulated keys arrive as events, so the test waits until the text has reached the record.
    // Running Undo earlier could miss the second key.
    ASSERT_TRUE(WaitFor([this] { return Rec("Alpha")->CzSee == "Seexy"; }));
    EXPECT_TRUE(CurrentDocument->IsModified());

    Command(ID_Undo);
    EXPECT_EQ(Rec("Alpha")->CzSee, "See");
    EXPECT_EQ(panel->GetValue(), "See");
    // Both keys were one step, which led back to the state loaded.
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(DocumentCommandsTest, UndoRestoresBothLabelsStepByStep)
{
    OpenDoc();
    Select("Alpha");
    // The record and both items are kept from here on, because a lookup by the label Alpha finds
    // nothing once it is renamed.
    ItemData* record = Rec("Alpha");
    const wxTreeItemId czItem = record->CzId();
    const wxTreeItemId enItem = record->EnId;
    Rename("Alpha", "Renamed");
    RenameEnglish(czItem, "RenamedEn");
    ASSERT_EQ(record->CzLabel, "Renamed");
    ASSERT_EQ(record->EnLabel, "RenamedEn");

    // The two renames are separate steps and are undone from the last one back. This one restores
    // the English label alone, so the document still counts as modified; the next one restores the
    // Czech label and reaches the state loaded.
    Command(ID_Undo);
    EXPECT_EQ(record->CzLabel, "Renamed");
    EXPECT_EQ(record->EnLabel, "AlphaEn");
    EXPECT_EQ(EnTree->GetItemText(enItem), "AlphaEn");
    EXPECT_TRUE(CurrentDocument->IsModified());
    Command(ID_Undo);
    EXPECT_EQ(record->CzLabel, "Alpha");
    EXPECT_EQ(CzTree->GetItemText(czItem), "Alpha");
    EXPECT_EQ(frame->CzSeePanel->GetValue(), "See");
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "Beta");
    EXPECT_EQ(frame->EnAlsoPanel->GetValue(), "BetaEn");
    EXPECT_EQ(CzTree->GetSelection(), czItem);
    EXPECT_EQ(EnTree->GetSelection(), enItem);
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(DocumentCommandsTest, UndoAfterRenameInTreeRestoresLabel)
{
    OpenDoc();
    Select("Gamma");
    const wxTreeItemId item = Cz("Gamma");

    // Rename in place as a user does: edit, type, Enter.
    CzTree->EditLabel(item);
    // Keys go to the window with the focus, so typing has to wait until the edit field both exists
    // and has it.
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() && wxWindow::FindFocus() == CzTree->GetEditControl(); }));
    // With the old label selected the typed text replaces it, so the result is Omega and not a mix
    // with Gamma.
    CzTree->GetEditControl()->SelectAll();
    wxUIActionSimulator sim;
    sim.Text("Omega");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([item] { return CzTree->Record(item)->CzLabel == "Omega"; }));
    EXPECT_EQ(CzTree->GetItemText(item), "Omega");
    EXPECT_TRUE(CurrentDocument->IsModified());

    Command(ID_Undo);
    EXPECT_EQ(CzTree->Record(item)->CzLabel, "Gamma");
    EXPECT_EQ(CzTree->GetItemText(item), "Gamma");
}

// --- Copy label, Find/History, Fast Delete ----------------------------------------------

struct CopyCase
{
    const char* Name;
    // A function and not a pointer, because the cases are built before the fixture has created any
    // window. It is called inside the test, when the windows exist.
    std::function<wxWindow*()> FocusTarget;
    // What the clipboard holds after the command. "untouched" is the text put there beforehand, so
    // it means that nothing was copied.
    const char* Expected;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CopyLabel : public DocumentCommandsTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyLabel, CopiesSelectedLabelOfFocusedTreeOnly)
{
    OpenDoc();
    Select("Beta");
    WriteClipboard("untouched");
    wxWindow* target = GetParam().FocusTarget();
    ASSERT_TRUE(Focus(target));
    Command(ID_CopyLabel);
    EXPECT_EQ(ReadClipboard(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Focus, CopyLabel,
    ::testing::Values(CopyCase{"CzechTree", [] { return static_cast<wxWindow*>(CzTree); }, "Beta"},
                      CopyCase{"EnglishTree", [] { return static_cast<wxWindow*>(EnTree); }, "BetaEn"},
                      CopyCase{"Panel", [] { return static_cast<wxWindow*>(MainFrame->CzAlsoPanel); }, "untouched"},
                      CopyCase{"SearchWindow",
                               [] {
                                   // The search window starts hidden and could not take the focus,
                                   // so this target first opens it through its own menu command.
                                   wxCommandEvent show(wxEVT_MENU, ID_FindHistory);
                                   MainFrame->ProcessWindowEvent(show);
                                   return static_cast<wxWindow*>(ResultsFrame->SearchText);
                               },
                               "untouched"}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.Name); });

TEST_F(DocumentCommandsTest, CopyLabelAfterSelectingInEnglishTree)
{
    OpenDoc();
    // Selects from the English side, so the Czech selection has to follow before Copy label can
    // take the Czech label.
    EnTree->SelectItem(Rec("Gamma")->EnId);
    ASSERT_EQ(CzTree->GetSelection(), Cz("Gamma"));
    ASSERT_TRUE(Focus(CzTree));
    Command(ID_CopyLabel);
    EXPECT_EQ(ReadClipboard(), "Gamma");
}

TEST_F(DocumentCommandsTest, EveryMenuShortcutWorksFromTheKeyboard)
{
    const fs::path path = OpenDoc();
    const fs::path other = temp.Write("other.txt", "^_Other^cOtherEn\n");
    wxUIActionSimulator sim;
    // Keys go to the window under the pointer: a click on Gamma's label makes
    // it current and gives the Czech tree the focus.
    wxRect gamma;
    // The last argument asks for the rectangle of the label alone, without the rest of the row, so
    // that the click below lands on the text.
    ASSERT_TRUE(CzTree->GetBoundingRect(Cz("Gamma"), gamma, true));
    sim.MouseMove(CzTree->ClientToScreen(gamma.GetPosition() + wxPoint(4, gamma.height / 2)));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetSelection() == Cz("Gamma") && wxWindow::FindFocus() == CzTree; }));

    struct Case
    {
        int Id;
        // Compared with the whole label, including the mark for the access key and the shortcut
        // after the tab. It is checked before Before runs, so it describes the state the previous
        // case left.
        const char* MenuText;
        int Key;
        int Modifiers;
        std::function<void()> Before;
        std::function<bool()> Done;
    };
    // The order matters, as each case starts from the state the one before it left. Undo leaves a
    // rename to redo, so the first Redo label names it; after that redo the label is plain again,
    // and the Ctrl-Y case must undo once more to have something to do. Save comes before Load and
    // New so that neither asks about changes, and Exit is last because it destroys the window.
    const Case cases[] = {
        {ID_CopyLabel, "&Copy label\tAlt-C", 'c', wxMOD_ALT, [] { WriteClipboard("untouched"); },
         [] { return ReadClipboard() == "Gamma"; }},
        {ID_Undo, "&Undo\tCtrl-Z", 'z', wxMOD_CONTROL, [this] { Rename("Alpha", "Edited"); },
         [this] { return Rec("Alpha") && !Rec("Edited"); }},
        {ID_Redo, "&Redo rename of 'Alpha'\tCtrl-Shift-Z", 'z', wxMOD_CONTROL | wxMOD_SHIFT, [] {},
         [this] { return Rec("Edited") && !Rec("Alpha"); }},
        {ID_Redo, "&Redo\tCtrl-Shift-Z", 'y', wxMOD_CONTROL, [this] { Command(ID_Undo); },
         [this] { return Rec("Edited") && !Rec("Alpha"); }},
        {ID_Save, "&Save\tCtrl-S", 's', wxMOD_CONTROL, [this] { Rec("Gamma")->CzSee = "saved"; },
         [&] { return !CurrentDocument->IsModified() && ReadBytes(path).find("^asaved") != std::string::npos; }},
        {ID_FindHistory, "&Find/History\tCtrl-F", 'f', wxMOD_CONTROL, [] {},
         [] { return ResultsFrame->IsShown(); }},
        {ID_Load, "&Load\tCtrl-L", 'l', wxMOD_CONTROL,
         [&] {
             // Puts away the search window that the previous case opened, so that the main window
             // can have the keyboard again.
             ResultsFrame->Show(false);
             AnswerFileDialogs({ToWx(other)});
         },
         [&] { return CurrentDocument->FileName() == ToWx(other) && Cz("Other").IsOk(); }},
        {ID_New, "&New\tCtrl-N", 'n', wxMOD_CONTROL, [] {},
         [this] { return CurrentDocument->FileName().empty() && CzTree->GetCount() == 1; }},
        {ID_Exit, "E&xit\tAlt-X", 'x', wxMOD_ALT, [] {}, [] { return MainFrame == nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.MenuText);
        const wxMenuItem* item = frame->GetMenuBar()->FindItem(c.Id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), c.MenuText);
        c.Before();
        // Each key needs the focus in the main window, and the previous case or its preparation
        // may have moved it.
        ASSERT_TRUE(Focus(CzTree));
        sim.Char(c.Key, c.Modifiers);
        EXPECT_TRUE(WaitFor(c.Done));
        // A menu opened by a key instead would still hold the keyboard.
        sim.Char(WXK_ESCAPE);
        Pump(50);
    }
    // The last case destroyed the main window, so the fixture's pointer would dangle from here on.
    frame = nullptr;
}

TEST_F(DocumentCommandsTest, FindHistoryShowsSearchWindowAsItWas)
{
    ASSERT_FALSE(ResultsFrame->IsShown());
    // Text set while the window is hidden must still be there once the command has shown it.
    ResultsFrame->SearchText->SetValue("kept");
    Command(ID_FindHistory);
    EXPECT_TRUE(ResultsFrame->IsShown());
    EXPECT_EQ(ResultsFrame->SearchText->GetValue(), "kept");
}

TEST_F(DocumentCommandsTest, FastDeleteFollowsCheckItem)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_FastDelete);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(CzTree->FastDelete);
    // Goes on, off and on again, so a handler that just switches the flag on, or works a single
    // time, would fail.
    for (bool checked : {true, false, true})
    {
        // Checking an item from code sends no event, so the command is sent separately with the
        // same state, as a click by the user would do both.
        item->Check(checked);
        Command(ID_FastDelete, checked);
        EXPECT_EQ(CzTree->FastDelete, checked);
    }
}

TEST_F(DocumentCommandsTest, LoadAndSaveAsAskWithTheRightDialogs)
{
    LoadLines("^_A\n");
    Command(ID_Load);
    Command(ID_SaveAs);
    EXPECT_EQ(fileDialogMessages, (std::vector<wxString>{"Load", "Save As"}));
    // Guards the two lookups below. Exactly two styles also means that LoadLines brought up no
    // dialog of its own.
    ASSERT_EQ(fileDialogStyles.size(), 2u);
    // Masked with both kinds, so the check fails if the Load dialog were a saving one, while other
    // style bits are left open.
    EXPECT_EQ(fileDialogStyles[0] & (wxFD_OPEN | wxFD_SAVE), wxFD_OPEN);
    // Save As asks before it replaces a file.
    EXPECT_EQ(fileDialogStyles[1] & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}
