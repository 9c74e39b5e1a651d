// Merge with file: another copy's changes brought into the document as one
// undoable step, its conflicts in the search window.

#include "Harness.h"

#include "core/FileNames.h"
#include "core/HeadingWriter.h"
#include "core/ThesaurusMerge.h"
#include "model/DocumentMerge.h"
#include "model/TreeHeadings.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>


#include <memory>

namespace
{

class MergeWithFileTest : public MainWindowTest
{
protected:
    // What kzvtool merge makes of the three texts.
    static std::string MergedText(const std::string& base, const std::string& mine, const std::string& theirs)
    {
        ThesaurusHeadings b, m, t;
        ParseHeadings(base, b);
        ParseHeadings(mine, m);
        ParseHeadings(theirs, t);
        std::string text;
        WriteThesaurusText(MergeThesauri(b.Headings, m.Headings, t.Headings).Headings, FileTextFormat(), text);
        return text;
    }

    // Merges THEIRS into the document through the menu.
    void MergeWith(const std::string& base, const std::string& theirs)
    {
        const auto theirsFile = temp.Write("theirs.kzv", theirs);
        const auto baseFile = temp.Write("base.kzv", base);
        AnswerFileDialogs({ToWx(theirsFile), ToWx(baseFile)});
        Command(ID_MergeWithFile);
    }
};

const std::string Base = "^_A^cEA\r\n"
                         "^.^_A1^bx^cEA1\r\n"
                         "^.^.^_A11^cEA11\r\n"
                         "^.^_A2^cEA2\r\n"
                         "^_B^aseeB^cEB\r\n"
                         "^.^_B1^cEB1\r\n"
                         "^_C^cEC\r\n";

// The document ends as the merge says, every heading that both had staying
// the same heading; Undo takes the whole merge back, Redo does it again.
TEST_F(MergeWithFileTest, TheDocumentBecomesTheMergeAsOneStep)
{
    const struct
    {
        const char* Name;
        std::string Mine;
        std::string Theirs;
        size_t Moves; // headings moved in the trees: no more than the merge moved
    } cases[] = {
        {"theirs moved A1 under C and added below it, mine edited inside A1",
         "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11 mine\r\n^.^_A2^cEA2\r\n^_B^aseeB^cEB\r\n^.^_B1^cEB1\r\n^_C^cEC\r\n",
         "^_A^cEA\r\n^.^_A2^cEA2\r\n^_B^aseeB^cEB\r\n^.^_B1^cEB1\r\n^_C^cEC\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n"
         "^.^.^_A12^cEA12\r\n",
         1},
        {"theirs deleted B's subtree, reordered A's children and renamed C",
         Base,
         "^_A^cEA\r\n^.^_A2^cEA2\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^_Cé^cEC\r\n",
         1},
        {"both added at the top, mine moved B first, theirs grew a See list",
         "^_B^aseeB^cEB\r\n^.^_B1^cEB1\r\n^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n^_C^cEC\r\n"
         "^_Mine^cM\r\n",
         "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n^_B^aseeB^aseeB2^cEB\r\n^.^_B1^cEB1\r\n^_C^cEC\r\n"
         "^_Theirs^cT\r\n",
         0},
        {"theirs moved A under B, mine moved A2 out of A", 
         "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^_B^aseeB^cEB\r\n^.^_B1^cEB1\r\n^_C^cEC\r\n^.^_A2^cEA2\r\n",
         "^_B^aseeB^cEB\r\n^.^_B1^cEB1\r\n^.^_A^cEA\r\n^.^.^_A1^bx^cEA1\r\n^.^.^.^_A11^cEA11\r\n^.^.^_A2^cEA2\r\n"
         "^_C^cEC\r\n",
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::string expected = MergedText(Base, c.Mine, c.Theirs);
        ASSERT_NE(expected, c.Mine);
        LoadFile("mine.kzv", c.Mine);
        const uint32_t a11 = CzTree->HandleOf(Cz("A11"));
        MergeWith(Base, c.Theirs);
        EXPECT_EQ(DocumentText(), expected);
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_EQ(Status(), wxString::Format(_("Merged with %s, without conflicts"), DisplayFileName(ToWx(temp.Path("theirs.kzv")))));
        EXPECT_EQ(CzTree->HandleOf(Cz("A11")), a11);
        const std::vector<UndoChange>& changes = CurrentDocument->History.NextUndo().Changes;
        EXPECT_EQ(static_cast<size_t>(std::count_if(changes.begin(), changes.end(),
                                                    [](const UndoChange& change) {
                                                        return std::holds_alternative<MoveChange>(change);
                                                    })),
                  c.Moves);
        ExpectTreesPaired();

        Command(ID_Undo);
        EXPECT_EQ(DocumentText(), c.Mine);
        EXPECT_FALSE(CurrentDocument->IsModified());
        Command(ID_Redo);
        EXPECT_EQ(DocumentText(), expected);
        EXPECT_EQ(CzTree->HandleOf(Cz("A11")), a11);
        ExpectTreesPaired();
    }
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(MergeWithFileTest, ConflictsAreListedAndLeadToTheirHeadings)
{
    // Both changed B's English label; theirs deleted C, which mine changed,
    // and added a heading before them, which moves the conflicts' places.
    const std::string mine = "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n^_B^aseeB^cMine B\r\n"
                             "^.^_B1^cEB1\r\n^_C^bmine^cEC\r\n";
    const std::string theirs = "^_New^cNew\r\n^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n"
                               "^_B^aseeB^cTheirs B\r\n^.^_B1^cEB1\r\n";
    LoadFile("mine.kzv", mine);
    MergeWith(Base, theirs);
    EXPECT_EQ(DocumentText(), "^_New^cNew\r\n" + mine) << "mine's side of each conflict, the changed heading kept";
    EXPECT_TRUE(Rf()->IsShown());
    const std::vector<wxString> entries = LabelledEntries(FoundListBox);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].StartsWith("B: B: ")) << entries[0];
    EXPECT_TRUE(entries[0].Contains("Mine B")) << entries[0];
    EXPECT_TRUE(entries[0].Contains("Theirs B")) << entries[0];
    EXPECT_TRUE(entries[1].StartsWith("C: C: ")) << entries[1];
    EXPECT_EQ(Status(), wxString::Format(wxPLURAL("Merged with %s: %d conflict, listed in the search window",
                                                  "Merged with %s: %d conflicts, listed in the search window", 2),
                                         DisplayFileName(ToWx(temp.Path("theirs.kzv"))), 2));
    EXPECT_TRUE(CurrentDocument->IsModified());

    // A click on a conflict goes to its heading.
    FoundListBox->SetSelection(wxNOT_FOUND);
    ClickFirstLine(FoundListBox);
    EXPECT_TRUE(WaitFor([] { return CzTree->GetSelection().IsOk() && CzTree->Record(CzTree->GetSelection())->CzLabel == "B"; }));

    // Undone, the merge takes its conflicts along; redone, it does not
    // bring them back.
    Command(ID_Undo);
    EXPECT_EQ(DocumentText(), mine);
    EXPECT_TRUE(ListTexts(FoundListBox).empty());
    Command(ID_Redo);
    EXPECT_EQ(DocumentText(), "^_New^cNew\r\n" + mine);
    EXPECT_TRUE(ListTexts(FoundListBox).empty());

    // A list the user made since is no merge's: it stays.
    LoadFile("mine.kzv", mine);
    MergeWith(Base, theirs);
    ASSERT_EQ(ListTexts(FoundListBox).size(), 2u);
    FindInSearchWindow("B*", 0);
    const std::vector<wxString> found = ListTexts(FoundListBox);
    ASSERT_FALSE(found.empty());
    Command(ID_Undo);
    EXPECT_EQ(ListTexts(FoundListBox), found);
}

// A change the merge cannot make (here, C's number no longer finds its
// heading, as after the heading went; its item stays, so that nothing reads
// a deleted one) leaves the document, its history and the lists as they
// were, and says so.
TEST_F(MergeWithFileTest, MergeThatCannotBeAppliedChangesNothing)
{
    LoadFile("mine.kzv", Base);
    Rename("A", "A renamed");
    const TreeHeadings mine = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const wxTreeItemId c = Cz("C");
    const uint32_t handleOfC = CzTree->HandleOf(c);
    CzTree->Handles.Forget(handleOfC, c);
    const std::string before = DocumentText();
    const wxString undo = frame->GetMenuBar()->FindItem(ID_Undo)->GetItemLabel();
    // THEIRS changes A, B and C: the first two are done, then C fails.
    ThesaurusHeadings base, theirs;
    ParseHeadings(Base, base);
    ParseHeadings("^_A^cEA2\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n^_B^aseeB^cEB2\r\n"
                  "^.^_B1^cEB1\r\n^_C^cEC2\r\n",
                  theirs);
    const MergedThesaurus merged = MergeThesauri(base.Headings, mine.List, theirs.Headings);
    ASSERT_TRUE(merged.Conflicts.empty());
    EXPECT_FALSE(ApplyMerge(mine, merged, "merge"));
    EXPECT_EQ(DocumentText(), before);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_Undo)->GetItemLabel(), undo);
    EXPECT_FALSE(CurrentDocument->History.CanRedo());
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(log->Errors()[0], "The merge could not be applied to the document, which is left as it was.");
    CzTree->Handles.Set(handleOfC, c);
    ExpectTreesPaired();
}

// The question before a merge with a file that looks like no copy, answered
// so; checks that it says why and that not merging is the default.
class DoubtQuestion : public wxExpectModalBase<wxMessageDialog, DoubtQuestion>
{
public:
    DoubtQuestion(int answer, const wxString& why) : answer(answer), why(why) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "Merge with file");
        EXPECT_TRUE(dialog->GetMessage().Contains(why)) << dialog->GetMessage();
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxNO_DEFAULT);
        // GTK writes the mnemonic with "_".
        wxString yes = dialog->GetYesLabel(), no = dialog->GetNoLabel();
        yes.Replace("_", "&");
        no.Replace("_", "&");
        EXPECT_EQ(yes, "&Merge all the same");
        EXPECT_EQ(no, "&Do not merge");
        return answer;
    }

private:
    int answer;
    wxString why;
};

// A file that looks like no copy of the thesaurus (a log file chosen by
// mistake would become dozens of odd headings) is merged only when the user
// says so; No, Escape and the close box merge nothing.
TEST_F(MergeWithFileTest, FileThatLooksLikeNoCopyIsMergedOnlyWhenConfirmed)
{
    const std::string log = "2026-12-17 10:00:01 started\n2026-12-17 10:00:02 error: disk full\n";
    const struct
    {
        const char* Name;
        std::string Theirs, Base;
        const char* Says;
    } doubtful[] = {
        {"a log file for the other copy", log, Base, "2 lines that are no headings"},
        {"a log file for the base", Base, log, "2 lines that are no headings"},
        {"a thesaurus with nothing in common", "^_X\r\n^_Y\r\n", "", "no heading in common"},
    };
    for (const auto& c : doubtful)
    {
        SCOPED_TRACE(c.Name);
        LoadFile("mine.kzv", Base);
        for (const int answer : {wxID_NO, wxID_CANCEL})
        {
            wxTEST_DIALOG(MergeWith(c.Base, c.Theirs), DoubtQuestion(answer, c.Says));
            EXPECT_EQ(DocumentText(), Base);
            EXPECT_FALSE(CurrentDocument->IsModified());
        }
        wxTEST_DIALOG(MergeWith(c.Base, c.Theirs), DoubtQuestion(wxID_YES, c.Says));
        EXPECT_EQ(DocumentText(), MergedText(c.Base, Base, c.Theirs));
    }

    // What the question says, and its default.
    LoadFile("mine.kzv", Base);
    wxTEST_DIALOG(MergeWith(Base, log), DoubtQuestion(wxID_NO, "theirs.kzv has 2 lines that are no headings of a "
                                                              "thesaurus."));
    EXPECT_EQ(DocumentText(), Base);
}

TEST_F(MergeWithFileTest, EscapeOnTheQuestionMergesNothing)
{
    LoadFile("mine.kzv", Base);
    AnswerNextDialog escape(WXK_ESCAPE);
    MergeWith(Base, "error: no such file\n");
    EXPECT_TRUE(escape.Shown);
    EXPECT_TRUE(escape.Pressed);
    EXPECT_EQ(DocumentText(), Base);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
}

// The conflicts and the step are told in the user's language.
class MergeWithFileInCzech : public MergeWithFileTest
{
protected:
    void SetUp() override
    {
        MergeWithFileTest::SetUp();
        czech = std::make_unique<CzechSession>();
        Restart(wxString());
    }

    void TearDown() override
    {
        CloseMainWindow();
        czech.reset();
        MergeWithFileTest::TearDown();
    }

    std::unique_ptr<CzechSession> czech;
};

TEST_F(MergeWithFileInCzech, ConflictsAndTheStepAreCzech)
{
    ASSERT_TRUE(czech->IsOk()) << "the locale cs_CZ.UTF-8 is missing: run scripts/install-deps.sh";
    const std::string mine = "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n^_B^aseeB^cMine B\r\n"
                             "^.^_B1^cEB1\r\n^_C^bmine^cEC\r\n";
    const std::string theirs = "^_A^cEA\r\n^.^_A1^bx^cEA1\r\n^.^.^_A11^cEA11\r\n^.^_A2^cEA2\r\n"
                               "^_B^aseeB^cTheirs B\r\n^.^_B1^cEB1\r\n^_B2\r\n";
    LoadFile("mine.kzv", mine);
    MergeWith(Base, theirs);
    std::vector<std::string> entries;
    for (const wxString& entry : ListTexts(FoundListBox))
        entries.push_back(entry.utf8_string());
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "B: anglický název změněn na obou stranách (moje: Mine B, jejich: Theirs B)",
                           "C: smazáno na jedné straně a změněno na druhé (moje: změněno „viz též“, jejich: smazáno)"}));
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_Undo)->GetItemLabel().utf8_string(),
              "&Zpět: sloučení s „theirs.kzv“\tCtrl-Z");
}

TEST_F(MergeWithFileTest, NothingChangesWithoutBothFiles)
{
    LoadFile("mine.kzv", Base);
    // Cancelled at the second file.
    AnswerFileDialogs({ToWx(temp.Write("theirs.kzv", "^_New^cN\r\n")), wxString()});
    Command(ID_MergeWithFile);
    EXPECT_EQ(fileDialogMessages.size(), 2u);
    EXPECT_EQ(DocumentText(), Base);
    EXPECT_FALSE(CurrentDocument->IsModified());

    // A line nested too deep in the other copy is named, and the rest merged.
    AnswerFileDialogs({ToWx(temp.Write("deep.kzv", Base + "^.^.^_Deep\r\n^_New^cN\r\n")), ToWx(temp.Path("base.kzv"))});
    temp.Write("base.kzv", Base);
    Command(ID_MergeWithFile);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_TRUE(log->Errors()[0].Contains("deep.kzv")) << log->Errors()[0];
    EXPECT_TRUE(log->Errors()[0].Contains(" 8 ")) << log->Errors()[0];
    EXPECT_TRUE(Cz("New").IsOk());
    Command(ID_Undo);
    log->Clear();

    // A folder for a file cannot be read: the command ends there.
    AnswerFileDialogs({ToWx(temp.Path("")), ToWx(temp.Path("theirs.kzv"))});
    const size_t asked = fileDialogMessages.size();
    Command(ID_MergeWithFile);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(fileDialogMessages.size(), asked + 1) << "no second file asked for";
    EXPECT_EQ(DocumentText(), Base);
    EXPECT_FALSE(CurrentDocument->IsModified());
}

} // namespace
