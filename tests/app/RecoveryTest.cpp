// Unsaved edits after a crash: the main window goes without its clean-exit
// path, so its recovery journal stays, and opening the file again offers the
// edits. What is recovered must save to what the edited document saved to.

#include "Harness.h"

#include "core/RecoveryJournal.h"
#include "core/UndoStepCoding.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "trees/CzTreeClass.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>


#include <algorithm>
#include <functional>

namespace fs = std::filesystem;

namespace
{

// The recovery question, answered so; checks that it names what it offers
// (a file's path, or, when empty, a new thesaurus), whether it says that the
// file changed, how many edits it says can be recovered when part of the
// data is cut or damaged (-1: none is), and that Discard cannot be undone.
// With nothing to recover it offers Discard (OK) and Not Now (Cancel) only.
class RecoverQuestion : public wxExpectModalBase<wxMessageDialog, RecoverQuestion>
{
public:
    RecoverQuestion(int answer, const wxString& what, bool fileChanged, int recoverable = -1)
        : answer(answer), what(what), fileChanged(fileChanged), recoverable(recoverable)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "Recover unsaved changes");
        const wxString message = dialog->GetMessage();
        if (what.empty())
        {
            EXPECT_TRUE(message.StartsWith("Unsaved changes to a new thesaurus from ")) << message;
        }
        else
        {
            EXPECT_TRUE(message.StartsWith("Unsaved changes to " + what + " from ")) << message;
        }
        EXPECT_EQ(message.find("changed on disk") != wxString::npos, fileChanged) << message;
        EXPECT_NE(message.find("Discard deletes the recovery data; this cannot be undone."), wxString::npos)
            << message;
        EXPECT_EQ(message.find("cut short or damaged") != wxString::npos, recoverable >= 0) << message;
        if (recoverable > 0)
        {
            EXPECT_NE(message.find(wxString::Format(" %d edit%s can be recovered; the rest of the recovery data is "
                                                    "cut short or damaged.",
                                                    recoverable, recoverable == 1 ? "" : "s")),
                      wxString::npos)
                << message;
        }
        EXPECT_EQ(message.find("Recover them?") != wxString::npos, recoverable != 0) << message;
        const long style = dialog->GetMessageDialogStyle();
        // GTK writes the mnemonic with "_".
        const auto label = [](wxString text) {
            text.Replace("_", "&");
            return text;
        };
        if (recoverable == 0)
        {
            EXPECT_EQ(style & (wxYES_NO | wxOK | wxCANCEL), wxOK | wxCANCEL);
            // Enter keeps the data.
            EXPECT_TRUE(style & wxCANCEL_DEFAULT);
            EXPECT_EQ(label(dialog->GetOKLabel()), "&Discard");
            EXPECT_EQ(label(dialog->GetCancelLabel()), "&Not Now");
            return answer;
        }
        EXPECT_EQ(style & (wxYES_NO | wxOK | wxCANCEL), wxYES_NO | wxCANCEL);
        // Yes, that is Recover, is the default (wxYES_DEFAULT is no bit).
        EXPECT_FALSE(style & (wxNO_DEFAULT | wxCANCEL_DEFAULT));
        EXPECT_EQ(label(dialog->GetYesLabel()), "&Recover");
        EXPECT_EQ(label(dialog->GetNoLabel()), "&Discard");
        EXPECT_EQ(label(dialog->GetCancelLabel()), "&Not Now");
        return answer;
    }

private:
    int answer;
    wxString what;
    bool fileChanged;
    int recoverable;
};

// The save question of New and Quit, answered so.
class SaveQuestion : public wxExpectModalBase<wxMessageDialog, SaveQuestion>
{
public:
    explicit SaveQuestion(int answer) : answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_NE(dialog->GetMessage().find("Save"), wxString::npos) << dialog->GetMessage();
        return answer;
    }

private:
    int answer;
};

fs::path StateFolder()
{
    return fs::path(RecoveryFolder());
}

// The journals and base copies in the state folder, by file name.
std::vector<std::string> RecoveryFiles()
{
    std::vector<std::string> names;
    if (fs::is_directory(StateFolder()))
        for (const auto& entry : fs::directory_iterator(StateFolder()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> JournalsOf(const fs::path& file)
{
    std::vector<std::string> names;
    const std::string key = RecoveryKey(file.empty() ? std::string() : file.string());
    for (const std::string& name : RecoveryFiles())
        if (name.starts_with(key + ".") && name.ends_with(".journal"))
            names.push_back(name);
    return names;
}

} // namespace

class RecoveryTest : public DialogFreeTest
{
protected:
    // Nested headings, reference lists, a Czech label with diacritics, an
    // unsorted level, CRLF lines: what a save must give back byte for byte.
    static constexpr const char* Doc = "^_Alfa^aVid\xC3\xAD^bGama^cAlphaEn^eGammaEn\r\n"
                                       "^.^_\xC4\x8C" "ap^cHeron\r\n"
                                       "^.^.^_Delta^cDeltaEn\r\n"
                                       "^.^_Beta^bAlfa^cBetaEn^eAlphaEn\r\n"
                                       "^_Gama^cGammaEn\r\n"
                                       "^_Omega^cOmegaEn\r\n";

    void SetUp() override
    {
        DialogFreeTest::SetUp();
        doc = temp.Write("doc.txt", Doc);
    }

    // Opens the document through the Load command, as a user does.
    void Open(const wxString& path)
    {
        AnswerFileDialogs({path});
        Command(ID_Load);
    }

    // The program stops without its clean-exit path: a close that cannot be
    // refused asks nothing and drops nothing.
    void Crash()
    {
        frame->Close(true);
        ASSERT_TRUE(WaitFor([] { return MainFrame == nullptr; }, 5000));
        frame = nullptr;
    }
    void Start()
    {
        frame = StartMainWindow(wxString());
        Pump(20);
    }

    static wxString Title(const wxString& name, bool modified)
    {
        return wxString(ProgramTitle) + " - " + name + (modified ? " (modified)" : "");
    }

    void Select(const wxString& label) { CzTree->SelectItem(Cz(label)); }

    // Typing into the Czech See panel with real keys.
    void TypeIntoPanel(const wxString& label, const wxString& text)
    {
        Select(label);
        SeeAlsoTextCtrlClass* panel = frame->CzSeePanel;
        wxUIActionSimulator sim;
        sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 8));
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([panel] { return wxWindow::FindFocus() == panel; }));
        panel->SetInsertionPointEnd();
        const wxString before = Rec(label)->CzSee;
        sim.Text(text.utf8_str());
        ASSERT_TRUE(WaitFor([&] { return Rec(label)->CzSee == before + text; }))
            << Rec(label)->CzSee.ToWx() << "|" << before << "|" << panel->GetValue();
    }

    fs::path doc;
};

// --- Edits recovered --------------------------------------------------------

class RecoveredEdit;

struct RecoveryCase
{
    const char* Name;
    std::function<void(RecoveredEdit&)> Edit;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RecoveredEdit : public RecoveryTest, public ::testing::WithParamInterface<RecoveryCase>
{
public:
    // The fixture's helpers, for the table's edits.
    using RecoveryTest::Command;
    using RecoveryTest::Cz;
    using RecoveryTest::Drag;
    using RecoveryTest::NewChild;
    using RecoveryTest::Rename;
    using RecoveryTest::RenameEnglish;
    using RecoveryTest::TreeCommand;
    using RecoveryTest::TypeIntoPanel;
};

TEST_P(RecoveredEdit, SavesAsTheEditedDocumentDid)
{
    Open(ToWx(doc));
    ASSERT_EQ(CurrentDocument->FileName(), ToWx(doc));
    GetParam().Edit(*this);
    ASSERT_TRUE(CurrentDocument->IsModified());
    const std::string edited = DocumentText();
    ASSERT_NE(edited, ReadBytes(doc));
    const std::string onDisk = ReadBytes(doc);
    ASSERT_EQ(JournalsOf(doc).size(), 1u);

    Crash();
    Start();
    EXPECT_EQ(JournalsOf(doc).size(), 1u);
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));

    for (const wxString& error : log->Errors())
        ADD_FAILURE() << error;
    EXPECT_EQ(ReadBytes(doc), onDisk);
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), true));
    // Still kept for recovery, by this editor now.
    EXPECT_EQ(JournalsOf(doc).size(), 1u);
    // Each label names the heading it names in the recovered document.
    ExpectLabelLookupsAsTheWalk();

    // The recovered edits are in the undo history: undone, they lead back to
    // the file as it is on disk, which is no longer modified and needs no
    // recovery data; done again, to what was edited.
    ASSERT_TRUE(CurrentDocument->History.CanUndo());
    int undone = 0;
    for (; CurrentDocument->History.CanUndo() && undone < 100; ++undone)
        Command(ID_Undo);
    EXPECT_EQ(DocumentText(), onDisk);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));
    EXPECT_TRUE(JournalsOf(doc).empty());
    for (int i = 0; i < undone; ++i)
        Command(ID_Redo);
    EXPECT_EQ(DocumentText(), edited);
    // And still, the label index kept through the undo and redo.
    EXPECT_TRUE(CzTree->Labels.Built());
    ExpectLabelLookupsAsTheWalk();
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(JournalsOf(doc).size(), 1u);

    Command(ID_Save);
    EXPECT_EQ(ReadBytes(doc), edited);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_TRUE(JournalsOf(doc).empty());
}

INSTANTIATE_TEST_SUITE_P(
    EditKinds, RecoveredEdit,
    ::testing::Values(
        RecoveryCase{"RenameInCzechTree", [](RecoveredEdit& e) { e.Rename("Gama", wxString::FromUTF8("Gamma \xC5\xBE")); }},
        RecoveryCase{"RenameInEnglishTree", [](RecoveredEdit& e) { e.RenameEnglish("Delta", "DeltaRenamed"); }},
        RecoveryCase{"TypingInPanel", [](RecoveredEdit& e) { e.TypeIntoPanel("Beta", "xy"); }},
        RecoveryCase{"NewHeadingWithLabel",
                 [](RecoveredEdit& e) {
                     e.NewChild(e.Cz("Beta"), wxString::FromUTF8("Nov\xC3\xBD"));
                     e.RenameEnglish(wxString::FromUTF8("Nov\xC3\xBD"), "NewEn");
                 }},
        RecoveryCase{"DeleteLeaf", [](RecoveredEdit& e) { e.TreeCommand(ID_DeleteItem, e.Cz("Delta")); }},
        RecoveryCase{"DeleteWithDescendants",
                 [](RecoveredEdit& e) {
                     wxTEST_DIALOG(e.TreeCommand(ID_DeleteItem, e.Cz("Alfa")), wxExpectModal<wxMessageDialog>(wxYES));
                 }},
        RecoveryCase{"DragMove", [](RecoveredEdit& e) { e.Drag(e.Cz("Omega"), e.Cz("Delta")); }},
        RecoveryCase{"Sort", [](RecoveredEdit& e) { e.TreeCommand(ID_Sort, e.Cz("Alfa")); }},
        RecoveryCase{"UndoOfAnEdit",
                 [](RecoveredEdit& e) {
                     e.Rename("Gama", "G2");
                     e.TreeCommand(ID_DeleteItem, e.Cz("Delta"));
                     e.Command(ID_Undo);
                 }},
        RecoveryCase{"Redo",
                 [](RecoveredEdit& e) {
                     e.Rename("Gama", "G2");
                     e.TreeCommand(ID_DeleteItem, e.Cz("Delta"));
                     e.Command(ID_Undo);
                     e.Command(ID_Undo);
                     e.Command(ID_Redo);
                 }},
        // Headings made in the session, then moved, sorted and deleted in turn.
        RecoveryCase{"NewHeadingsMovedSortedDeleted",
                 [](RecoveredEdit& e) {
                     e.NewChild(e.Cz("Gama"), "Zeta");
                     e.NewChild(e.Cz("Gama"), "Eta");
                     e.Drag(e.Cz("Zeta"), e.Cz("Omega"));
                     e.TreeCommand(ID_Sort, e.Cz("Gama"));
                     e.TreeCommand(ID_DeleteItem, e.Cz("Beta"));
                 }},
        // After a save the journal starts anew, from the file as saved.
        RecoveryCase{"EditsAfterASave",
                 [](RecoveredEdit& e) {
                     e.NewChild(CzTree->GetRootItem(), "Prvni");
                     e.Drag(e.Cz("Omega"), e.Cz("Prvni"));
                     e.Command(ID_Save);
                     e.Rename("Prvni", "First");
                     e.Rename("Omega", "Last");
                 }},
        RecoveryCase{"EditsAfterASaveOfADelete",
                 [](RecoveredEdit& e) {
                     e.TreeCommand(ID_DeleteItem, e.Cz("Delta"));
                     e.Command(ID_Save);
                     e.Rename("Omega", "Last");
                     e.NewChild(e.Cz("Beta"), "Nova");
                     e.Command(ID_Undo);
                 }}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.Name); });

// --- The question's other answer, and files that changed -----------------------

TEST_F(RecoveryTest, DiscardRemovesTheJournalAndOpensTheFileAsItIs)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_NO, ToWx(doc), false));
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));
    EXPECT_TRUE(Cz("Gama").IsOk());
    EXPECT_EQ(DocumentText(), Doc);
    // Asked once: opened again, nothing is offered.
    Open(ToWx(doc));
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(RecoveryTest, FileChangedMeanwhileGivesAnUnsavedDocument)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    TreeCommand(ID_DeleteItem, Cz("Delta"));
    const std::string edited = DocumentText();
    Crash();
    // Another program writes the file before the editor is started again.
    const std::string changed = "^_Jiny^cOther\r\n";
    temp.Write("doc.txt", changed);
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), true));

    for (const wxString& error : log->Errors())
        ADD_FAILURE() << error;
    EXPECT_EQ(ReadBytes(doc), changed);
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title("NoName", true));
    EXPECT_EQ(DocumentText(), edited);
    // Kept for recovery as a new thesaurus; the file's journal is gone.
    EXPECT_TRUE(JournalsOf(doc).empty());
    EXPECT_EQ(JournalsOf({}).size(), 1u);
    // The edits can be undone, back to what they were made to, which is on
    // no disk now: still modified.
    Command(ID_Undo);
    Command(ID_Undo);
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
    EXPECT_EQ(DocumentText(), Doc);
    EXPECT_TRUE(CurrentDocument->IsModified());
    Command(ID_Redo);
    Command(ID_Redo);
    EXPECT_EQ(DocumentText(), edited);

    // And recovered as one after another crash.
    Crash();
    wxTEST_DIALOG(Start(), RecoverQuestion(wxID_YES, wxString(), false));
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_EQ(DocumentText(), edited);
    EXPECT_EQ(ReadBytes(doc), changed);
}

// --- Recovery data cut short or damaged ----------------------------------------

namespace
{

// Where the journal's frames end: the header's first, then each entry's.
std::vector<size_t> FrameEnds(const std::string& bytes)
{
    std::vector<size_t> ends;
    for (size_t at = 8; at + 8 <= bytes.size();)
    {
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        at += 8 + length;
        ends.push_back(at);
    }
    return ends;
}

} // namespace

// A power cut in the middle of an append, or a damaged disk: every whole
// edit before the first cut or damaged entry is recovered, never part of
// one, and the question says how many.
TEST_F(RecoveryTest, CutOrDamagedJournalGivesTheEditsBeforeTheDamage)
{
    Open(ToWx(doc));
    // The document after each edit.
    std::vector<std::string> states{DocumentText()};
    Rename("Gama", "G2");
    states.push_back(DocumentText());
    TreeCommand(ID_DeleteItem, Cz("Delta"));
    states.push_back(DocumentText());
    RenameEnglish("Omega", "OmegaRenamed");
    states.push_back(DocumentText());
    Crash();
    ASSERT_EQ(JournalsOf(doc).size(), 1u);
    const fs::path original = StateFolder() / JournalsOf(doc).front();
    const std::string whole = ReadBytes(original);
    const std::vector<size_t> ends = FrameEnds(whole);
    ASSERT_EQ(ends.size(), 4u);
    ASSERT_EQ(ends.back(), whole.size());
    fs::remove(original);
    Start();

    struct Damage
    {
        std::string Bytes;
        size_t WholeEdits;
        bool Damaged;
    };
    std::vector<Damage> damages;
    // Cut at every byte of the last two entries.
    for (size_t length = ends[1]; length < ends[3]; ++length)
    {
        const size_t edits = length < ends[2] ? 1 : 2;
        damages.push_back({whole.substr(0, length), edits, length != ends[edits]});
    }
    // A byte flipped in the middle of each entry but the first.
    for (size_t entry = 2; entry <= 3; ++entry)
    {
        std::string bytes = whole;
        bytes[(ends[entry - 1] + ends[entry]) / 2] ^= 0x10;
        damages.push_back({bytes, entry - 1, true});
    }

    int number = 100;
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(::testing::Message() << damage.Bytes.size() << " bytes, " << damage.WholeEdits << " whole");
        // Each under a name of its own: the journal recovered last is this
        // editor's until the next load drops it.
        const fs::path journal = StateFolder() / (RecoveryKey(doc.string()) + "." + std::to_string(number++) + ".journal");
        temp.Write("damaged", damage.Bytes);
        fs::copy_file(temp.Path("damaged"), journal);
        CurrentDocument->SetModified(false);
        wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false,
                                                       damage.Damaged ? static_cast<int>(damage.WholeEdits) : -1));
        EXPECT_EQ(DocumentText(), states[damage.WholeEdits]);
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_EQ(ReadBytes(doc), states[0]);
        // Kept, without what was cut or damaged: an edit made now follows
        // the whole ones.
        EXPECT_EQ(ReadBytes(journal), whole.substr(0, ends[damage.WholeEdits]));
        for (const wxString& error : log->Errors())
            ADD_FAILURE() << error;
        if (::testing::Test::HasFailure())
            break;
    }

    // Edits made after a recovery of part of a journal come back after it.
    Rename("Omega", "O3");
    const std::string edited = DocumentText();
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));
    EXPECT_EQ(DocumentText(), edited);
}

// Recovery data of which no edit can be recovered (its first entry or its
// header damaged) is offered to be discarded: Not Now keeps it as it is,
// Discard deletes it, and the question comes no more.
TEST_F(RecoveryTest, NothingRecoverableIsOfferedToBeDiscarded)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    Rename("Omega", "O2");
    Crash();
    ASSERT_EQ(JournalsOf(doc).size(), 1u);
    const fs::path journal = StateFolder() / JournalsOf(doc).front();
    const std::string whole = ReadBytes(journal);
    const std::vector<size_t> ends = FrameEnds(whole);
    Start();
    for (const size_t at : {(ends[0] + ends[1]) / 2, size_t{20}})
    {
        SCOPED_TRACE(at);
        std::string bytes = whole;
        bytes[at] ^= 0x04;
        temp.Write("damaged", bytes);
        fs::copy_file(temp.Path("damaged"), journal, fs::copy_options::overwrite_existing);

        wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_CANCEL, ToWx(doc), false, 0));
        EXPECT_EQ(ReadBytes(journal), bytes);
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_EQ(DocumentText(), Doc);

        wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_OK, ToWx(doc), false, 0));
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(RecoveryFiles().empty());
        EXPECT_FALSE(CurrentDocument->IsModified());
        Open(ToWx(doc)); // nothing asked: the fixture refuses every dialog
        EXPECT_EQ(DocumentText(), Doc);
        for (const wxString& error : log->Errors())
            ADD_FAILURE() << error;
    }
}

TEST_F(RecoveryTest, NeverSavedDocumentIsOfferedAtAStartWithoutFile)
{
    Command(ID_New);
    NewChild(CzTree->GetRootItem(), "Prvni");
    NewChild(Cz("Prvni"), wxString::FromUTF8("D\xC3\xADt\xC4\x9B"));
    RenameEnglish("Prvni", "First");
    const std::string edited = DocumentText();
    ASSERT_EQ(JournalsOf({}).size(), 1u);
    Crash();

    // A file opened, from the command line here, is not offered the new
    // document's edits.
    frame = StartMainWindow(ToWx(doc));
    Pump(20);
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_FALSE(CurrentDocument->IsModified());
    Crash();

    wxTEST_DIALOG(Start(), RecoverQuestion(wxID_YES, wxString(), false));
    for (const wxString& error : log->Errors())
        ADD_FAILURE() << error;
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), Title("NoName", true));
    EXPECT_EQ(DocumentText(), edited);
    EXPECT_EQ(CzChildren(Cz("Prvni")), std::vector<wxString>{wxString::FromUTF8("D\xC3\xADt\xC4\x9B")});

    // Saved under a name, nothing is left to offer.
    AnswerFileDialogs({ToWx(temp.Path("named.txt"))});
    Command(ID_Save);
    EXPECT_EQ(ReadBytes(temp.Path("named.txt")), edited);
    EXPECT_TRUE(RecoveryFiles().empty());
}

// An imported thesaurus is on no disk but in its journal: a crash, before
// any edit and after some, gives it back with the edits.
TEST_F(RecoveryTest, ImportedThesaurusComesBackAfterACrash)
{
    Open(ToWx(doc));
    AnswerFileDialogs({ToWx(temp.Path("doc.mrc"))});
    Command(ID_ExportMarc);
    Command(ID_New);
    AnswerFileDialogs({ToWx(temp.Path("doc.mrc"))});
    Command(ID_Import);
    ASSERT_TRUE(Cz("Omega").IsOk());
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    const std::string imported = DocumentText();
    ASSERT_EQ(JournalsOf({}).size(), 1u);
    Crash();
    wxTEST_DIALOG(Start(), RecoverQuestion(wxID_YES, wxString(), false));
    EXPECT_EQ(DocumentText(), imported);

    Rename("Omega", "Konec");
    NewChild(Cz("Konec"), "Dalsi");
    const std::string edited = DocumentText();
    Crash();
    wxTEST_DIALOG(Start(), RecoverQuestion(wxID_YES, wxString(), false));
    for (const wxString& error : log->Errors())
        ADD_FAILURE() << error;
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(DocumentText(), edited);
}

// --- When the journal goes ------------------------------------------------------

struct EndCase
{
    const char* Name;
    std::function<void(RecoveryTest&)> End;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.Name;
}

class JournalGoes : public RecoveryTest, public ::testing::WithParamInterface<EndCase>
{
public:
    using RecoveryTest::Command;
    using RecoveryTest::frame;
    using RecoveryTest::temp;
    using RecoveryTest::AnswerFileDialogs;
};

TEST_P(JournalGoes, LeavesNoRecoveryData)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    TreeCommand(ID_DeleteItem, Cz("Delta"));
    ASSERT_EQ(JournalsOf(doc).size(), 1u);
    GetParam().End(*static_cast<JournalGoes*>(this));
    Pump(50);
    EXPECT_TRUE(RecoveryFiles().empty()) << ::testing::PrintToString(RecoveryFiles());
    for (const wxString& error : log->Errors())
        ADD_FAILURE() << error;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JournalGoes,
    ::testing::Values(
        EndCase{"Save", [](RecoveryTest& t) { static_cast<JournalGoes&>(t).Command(ID_Save); }},
        EndCase{"SaveAs",
                [](RecoveryTest& t) {
                    auto& e = static_cast<JournalGoes&>(t);
                    e.AnswerFileDialogs({ToWx(e.temp.Path("other.txt"))});
                    e.Command(ID_SaveAs);
                }},
        EndCase{"New", [](RecoveryTest& t) { wxTEST_DIALOG(static_cast<JournalGoes&>(t).Command(ID_New), SaveQuestion(wxID_NO)); }},
        EndCase{"QuitSaving",
                [](RecoveryTest& t) {
                    wxTEST_DIALOG(static_cast<JournalGoes&>(t).frame->Close(false), SaveQuestion(wxID_YES));
                    EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }));
                    static_cast<JournalGoes&>(t).frame = nullptr;
                }},
        EndCase{"QuitWithoutSaving",
                [](RecoveryTest& t) {
                    wxTEST_DIALOG(static_cast<JournalGoes&>(t).frame->Close(false), SaveQuestion(wxID_NO));
                    EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }));
                    static_cast<JournalGoes&>(t).frame = nullptr;
                }},
        EndCase{"UndoBackToTheSavedState",
                [](RecoveryTest& t) {
                    auto& e = static_cast<JournalGoes&>(t);
                    e.Command(ID_Undo);
                    EXPECT_TRUE(CurrentDocument->IsModified());
                    e.Command(ID_Undo);
                    EXPECT_FALSE(CurrentDocument->IsModified());
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

// Undoing back past a save, and on again: the journal is back, and what it
// starts from is the file as saved.
TEST_F(RecoveryTest, UndoPastASaveIsKeptAgain)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    Command(ID_Save);
    EXPECT_TRUE(RecoveryFiles().empty());
    Command(ID_Undo);
    EXPECT_TRUE(CurrentDocument->IsModified());
    const std::string undone = DocumentText();
    ASSERT_EQ(undone, Doc);
    const std::string onDisk = ReadBytes(doc);
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));
    EXPECT_EQ(DocumentText(), undone);
    EXPECT_EQ(ReadBytes(doc), onDisk);
}

// --- Another editor ---------------------------------------------------------------

TEST_F(RecoveryTest, JournalHeldByARunningEditorIsNeitherOfferedNorTaken)
{
    // Another editor has the file open with an edit of its own.
    const std::string path = doc.string();
    wxString reason;
    auto other = RecoveryJournal::Create(RecoveryFolder(), RecoveryKey(path), {path, StampOf(path)}, reason);
    ASSERT_TRUE(other) << reason;
    UndoStep step;
    step.Changes.push_back(RecordChange{});
    ASSERT_TRUE(other->Append(EncodeStep(step, StepDirection::Do)));
    const std::string held = ReadBytes(other->Path());

    Open(ToWx(doc)); // nothing asked: the fixture refuses every dialog
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_FALSE(CurrentDocument->IsModified());
    Rename("Gama", "G2");
    ASSERT_EQ(JournalsOf(doc).size(), 2u);
    EXPECT_EQ(ReadBytes(other->Path()), held);

    // This editor stops; the other's journal is still not offered, its own is.
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));
    EXPECT_EQ(Cz("G2").IsOk(), true);
    EXPECT_EQ(ReadBytes(other->Path()), held);
}

// --- The question with real keys ----------------------------------------------------

TEST_F(RecoveryTest, EnterOnTheQuestionRecovers)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    Crash();
    Start();
    refuse.Stop();
    {
        AnswerNextDialog enter(WXK_RETURN);
        Open(ToWx(doc));
        EXPECT_TRUE(enter.Shown);
        EXPECT_TRUE(enter.Pressed);
    }
    refuse.Start();
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(Cz("G2").IsOk());
    EXPECT_EQ(JournalsOf(doc).size(), 1u);
}

// Escape, the close box and Not Now keep the recovery data: the file opens as
// it is on disk, and the question comes again the next time.
TEST_F(RecoveryTest, EscapeOrCloseBoxKeepsTheRecoveryData)
{
    Open(ToWx(doc));
    Rename("Gama", "G2");
    Crash();
    ASSERT_EQ(JournalsOf(doc).size(), 1u);
    const fs::path journal = StateFolder() / JournalsOf(doc).front();
    const std::string kept = ReadBytes(journal);
    Start();

    const auto expectKept = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(ReadBytes(journal), kept);
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_EQ(frame->GetTitle(), Title(ToWx(doc), false));
        EXPECT_EQ(DocumentText(), Doc);
    };
    refuse.Stop();
    for (const int key : {int{WXK_ESCAPE}, AnswerNextDialog::CloseBox})
    {
        AnswerNextDialog answer(key);
        Open(ToWx(doc));
        EXPECT_TRUE(answer.Shown);
        EXPECT_TRUE(answer.Pressed);
        expectKept(key == WXK_ESCAPE ? "Escape" : "close box");
    }
    refuse.Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_CANCEL, ToWx(doc), false));
    expectKept("Not Now");

    // Asked again, and recovered.
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));
    EXPECT_TRUE(Cz("G2").IsOk());
    EXPECT_TRUE(CurrentDocument->IsModified());
}

// The recovered edits go back to the undo history as the steps they were:
// Undo takes back the last one first, with the menu naming it, and typing
// is joined into steps as it was.
TEST_F(RecoveryTest, RecoveredEditsAreUndoneOneByOne)
{
    Open(ToWx(doc));
    std::vector<std::string> states{DocumentText()};
    Rename("Gama", "G2");
    states.push_back(DocumentText());
    TypeIntoPanel("Beta", "xy");
    states.push_back(DocumentText());
    // Typing in the same panel again after another heading was current is
    // a step of its own.
    FocusOn(CzTree, Cz("Omega"));
    TypeIntoPanel("Beta", "z");
    states.push_back(DocumentText());
    TreeCommand(ID_DeleteItem, Cz("Delta"));
    states.push_back(DocumentText());
    const size_t steps = CurrentDocument->History.Count();
    ASSERT_EQ(steps, 4u);
    const wxString lastName = CurrentDocument->History.NextUndo().Name;
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));

    EXPECT_EQ(CurrentDocument->History.Count(), steps);
    ASSERT_TRUE(CurrentDocument->History.CanUndo());
    EXPECT_EQ(CurrentDocument->History.NextUndo().Name, lastName);
    const wxMenuItem* undo = frame->GetMenuBar()->FindItem(ID_Undo);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_NE(undo->GetItemLabelText().find(lastName), wxString::npos) << undo->GetItemLabelText();
    Command(ID_Undo);
    EXPECT_EQ(DocumentText(), states[3]);
    EXPECT_TRUE(CurrentDocument->IsModified());

    // The undo made after the recovery is kept too: recovered again, the
    // history goes back and forth as before.
    Crash();
    Start();
    wxTEST_DIALOG(Open(ToWx(doc)), RecoverQuestion(wxID_YES, ToWx(doc), false));
    EXPECT_EQ(DocumentText(), states[3]);
    ASSERT_TRUE(CurrentDocument->History.CanRedo());
    Command(ID_Redo);
    EXPECT_EQ(DocumentText(), states[4]);
    for (size_t state = states.size() - 1; state-- > 0;)
    {
        Command(ID_Undo);
        EXPECT_EQ(DocumentText(), states[state]) << state;
        EXPECT_EQ(CurrentDocument->IsModified(), state != 0) << state;
    }
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_FALSE(CurrentDocument->IsModified());
}
