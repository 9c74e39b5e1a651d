// File > Import: a thesaurus another system published, as a new document.

#include "Harness.h"
#include "MarcRecords.h"

#include "core/FileNames.h"
#include "core/MarcRecord.h"
#include "core/ThesaurusImport.h"
#include "model/ThesaurusFile.h"
#include "model/TreeHeadings.h"

#include <wx/msgdlg.h>

namespace
{

// Both trees, each heading as "depth|Czech|English|Czech See|Czech See
// Also|English See|English See Also" in the Czech tree's order, then the
// English tree's labels in its own order.
std::vector<std::string> TreesOutline()
{
    std::vector<std::string> lines;
    for (const HeadingRef& heading : CollectHeadings(*CzTree, CzTree->GetRootItem()).List)
    {
        const HeadingRecord& r = *heading.Record;
        lines.push_back(std::to_string(heading.Depth) + "|" + std::string(r.CzLabel.View()) + "|" +
                        std::string(r.EnLabel.View()) + "|" + std::string(r.CzSee.View()) + "|" +
                        std::string(r.CzAlso.View()) + "|" + std::string(r.EnSee.View()) + "|" +
                        std::string(r.EnAlso.View()));
    }
    std::function<void(const wxTreeItemId&, int)> english = [&](const wxTreeItemId& parent, int depth) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = EnTree->GetFirstChild(parent, cookie); item.IsOk();
             item = EnTree->GetNextChild(parent, cookie))
        {
            lines.push_back("en " + std::to_string(depth) + "|" + EnTree->GetItemText(item).utf8_string());
            english(item, depth + 1);
        }
    };
    english(EnTree->GetRootItem(), 1);
    return lines;
}

class ImportTest : public MainWindowTest
{
protected:
    const std::string Thesaurus = "^_Voda^aH2O^cWater^dH2O\n"
                                  "^.^_Řeka^bMoře^cRiver^eSea\n"
                                  "^.^.^_Potok^cBrook\n"
                                  "^_Moře^cSea\n";

    // Imports the file through the menu.
    void Import(const std::filesystem::path& file)
    {
        AnswerFileDialogs({ToWx(file)});
        Command(ID_Import);
    }

    // The thesaurus exported as MARC 21 records by the editor.
    std::filesystem::path Exported()
    {
        LoadFile("t.kzv", Thesaurus);
        AnswerFileDialogs({ToWx(temp.Path("t.mrc"))});
        Command(ID_ExportMarc);
        EXPECT_TRUE(std::filesystem::exists(temp.Path("t.mrc")));
        return temp.Path("t.mrc");
    }

    // Records of another catalogue: a second broader term and a note (680)
    // the thesaurus has no place for.
    std::filesystem::path Foreign()
    {
        std::string bytes;
        AppendIso2709(Authority("r1", {Data("150", {{'a', "Voda"}})}), bytes);
        AppendIso2709(Authority("r2", {Data("150", {{'a', "Země"}})}), bytes);
        AppendIso2709(Authority("r3", {Data("150", {{'a', "Bažina"}}),
                                       Data("550", {{'w', "g"}, {'a', "Voda"}, {'0', "r1"}}),
                                       Data("550", {{'w', "g"}, {'a', "Země"}, {'0', "r2"}}),
                                       Data("680", {{'i', "Mokřad."}})}),
                      bytes);
        return temp.Write("foreign.mrc", bytes);
    }
};

// An exported thesaurus comes back as a new document holding the same
// headings in both trees: never saved, so Save asks for a name, and
// modified, so closing asks; nothing to undo.
TEST_F(ImportTest, ExportedThesaurusComesBackAsANewUnsavedDocument)
{
    const std::filesystem::path file = Exported();
    const std::vector<std::string> outline = TreesOutline();
    Command(ID_New);
    ASSERT_TRUE(CzChildren(CzTree->GetRootItem()).empty());
    fileDialogMessages.clear();

    Import(file);
    EXPECT_EQ(fileDialogMessages, std::vector<wxString>{_("Import")});
    EXPECT_EQ(fileDialogStyles.back() & wxFD_OPEN, wxFD_OPEN);
    EXPECT_EQ(TreesOutline(), outline);
    ExpectTreesPaired();
    EXPECT_TRUE(CurrentDocument->FileName().empty());
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(frame->GetTitle(), wxString(ProgramTitle) + " - " + _("NoName") + _(" (modified)"));
    EXPECT_FALSE(CurrentDocument->History.CanUndo());
    EXPECT_FALSE(ResultsFrame->IsShown()) << "nothing was lost";
    EXPECT_EQ(Status(), wxString::Format(wxPLURAL("Imported %zu heading from %s", "Imported %zu headings from %s", 4),
                                         size_t{4}, DisplayFileName(ToWx(file))));
    EXPECT_TRUE(log->Errors().empty());

    // Save asks for a name, and the file then holds the headings.
    AnswerFileDialogs({ToWx(temp.Path("imported.kzv"))});
    Command(ID_Save);
    EXPECT_EQ(fileDialogMessages.back(), _("Save As"));
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(temp.Path("imported.kzv")));
    LoadThesaurus(ToWx(temp.Path("imported.kzv")));
    EXPECT_EQ(TreesOutline(), outline);
}

// A file that cannot be imported is said in a message box, and the
// document stays as it was.
TEST_F(ImportTest, FileThatIsNoMarcLeavesTheDocument)
{
    LoadFile("t.kzv", Thesaurus);
    Rename(wxString::FromUTF8("Moře"), wxString::FromUTF8("Oceán"));
    const std::vector<std::string> outline = TreesOutline();
    std::filesystem::create_directory(temp.Path("folder.mrc"));
    const struct
    {
        std::filesystem::path File;
    } cases[] = {{temp.Write("text.mrc", "^_Voda^cWater\n")},
                 {temp.Write("cut.xml", "<?xml version=\"1.0\"?>\n<collection><record>")},
                 {temp.Write("cut.mrc", "00100nz  a2200049n  4500001")},
                 {temp.Path("folder.mrc")}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.File.string());
        wxString message;
        AnswerFileDialogs({ToWx(c.File)});
        // Unsaved changes: saving is declined.
        wxTEST_DIALOG(Command(ID_Import), wxExpectModal<wxMessageDialog>(wxID_NO), MessageTakenDown(&message));
        EXPECT_TRUE(message.Contains(DisplayFileName(ToWx(c.File)))) << message;
        EXPECT_EQ(TreesOutline(), outline);
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(temp.Path("t.kzv")));
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_TRUE(CurrentDocument->History.CanUndo());
    }
    EXPECT_TRUE(log->Errors().empty());
}

// Unsaved changes are asked about as Load asks; Cancel keeps everything,
// before any file is chosen.
TEST_F(ImportTest, UnsavedChangesAreAskedAbout)
{
    const std::filesystem::path file = Exported();
    Rename(wxString::FromUTF8("Moře"), wxString::FromUTF8("Oceán"));
    const std::vector<std::string> outline = TreesOutline();
    fileDialogMessages.clear();
    wxString question;
    wxTEST_DIALOG(Command(ID_Import), MessageTakenDown(&question, wxID_CANCEL));
    EXPECT_EQ(question, _("Save modified tree?"));
    EXPECT_TRUE(fileDialogMessages.empty());
    EXPECT_EQ(TreesOutline(), outline);
    EXPECT_TRUE(CurrentDocument->IsModified());

    // Yes saves first, then imports.
    AnswerFileDialogs({ToWx(file)});
    wxTEST_DIALOG(Command(ID_Import), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_NE(ReadBytes(temp.Path("t.kzv")).find("Oceán"), std::string::npos);
    EXPECT_TRUE(Cz(wxString::FromUTF8("Moře")).IsOk());
    EXPECT_TRUE(CurrentDocument->FileName().empty());
}

// What could not be carried over is listed in the search window, each
// entry naming the heading it is about.
TEST_F(ImportTest, LossesAreListedInTheSearchWindow)
{
    const std::filesystem::path file = Foreign();
    Import(file);
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"Voda", wxString::FromUTF8("Země")}));
    EXPECT_EQ(CzChildren(Cz("Voda")), std::vector<wxString>{wxString::FromUTF8("Bažina")});

    ImportedThesaurus imported;
    std::string error;
    ASSERT_TRUE(ImportThesaurus(ReadBytes(file), ImportOptions{}, imported, error)) << error;
    ASSERT_EQ(imported.Losses.size(), 2u);
    std::vector<wxString> expected;
    for (const ImportLoss& loss : imported.Losses)
        expected.push_back(wxString::FromUTF8("Bažina: ") + ImportLossTranslated(loss));
    EXPECT_EQ(LabelledEntries(FoundListBox), expected);
    EXPECT_TRUE(ResultsFrame->IsShown());
    EXPECT_EQ(Status(), wxString::Format(wxPLURAL("%s; %zu thing not imported, listed in the search window",
                                                  "%s; %zu things not imported, listed in the search window", 2),
                                         wxString::Format(wxPLURAL("Imported %zu heading from %s",
                                                                   "Imported %zu headings from %s", 3),
                                                          size_t{3}, DisplayFileName(ToWx(file))),
                                         size_t{2}));
}

class ImportInCzech : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        czech = std::make_unique<CzechSession>();
        Restart(wxString());
    }

    void TearDown() override
    {
        CloseMainWindow();
        czech.reset();
        ImportTest::TearDown();
    }

    std::unique_ptr<CzechSession> czech;
};

TEST_F(ImportInCzech, LossesAndTheStatusAreCzech)
{
    ASSERT_TRUE(czech->IsOk()) << "the locale cs_CZ.UTF-8 is missing: run scripts/install-deps.sh";
    const std::filesystem::path file = Foreign();
    Import(file);
    std::vector<std::string> entries;
    for (const wxString& entry : ListTexts(FoundListBox))
        entries.push_back(entry.utf8_string());
    EXPECT_EQ(entries, (std::vector<std::string>{"záznam r3: druhý nadřazený termín „Země“; ponechán první",
                                                 "pole 680, 1 výskyt (poprvé: záznam r3)"}));
    EXPECT_EQ(Status().utf8_string(), "Importována 3 hesla ze souboru " + DisplayFileName(ToWx(file)).utf8_string() +
                                          "; 2 věci nebyly importovány, jsou v seznamu okna hledání");
}

} // namespace
