// kzvtool prints what the editor shows: the checks as the search window
// lists them, the change report line by line, the subtree export as the
// clipboard receives it. One thesaurus and one other version serve all three.

#include "CheckTest.h"

#include "export/ExportDialog.h"
#include "model/ThesaurusFile.h"
#include "tool/KzvTool.h"

#include <wx/testing.h>

#include <sstream>

namespace
{

// Windows-1250 ("\xE8" is č): the tool must print it as the editor shows it.
const std::string Thesaurus = "^_Zv\xEDr^cAnimal^bPes^bKo\xE8ka\r\n"
                              "^.^_Pes^cDog^bZv\xEDr^eCat^eWolf\r\n"
                              "^.^_Ko\xE8ka^cCat^aFelis^bPes^eDog\r\n"
                              "^_Rostlina^cPlant^bHouba\r\n"
                              "^.^_Strom^cTree^dwood\r\n";
// Against Thesaurus this renames Animal to Animals and drops that heading's link to Kočka, moves
// Kočka under Rostlina, adds Houba and leaves out Strom, so the report has a change, a move, an
// addition and a removal to show.
const std::string OtherVersion = "^_Zv\xEDr^cAnimals^bPes\r\n"
                                 "^.^_Pes^cDog^bZv\xEDr^eCat^eWolf\r\n"
                                 "^_Rostlina^cPlant^bHouba\r\n"
                                 "^.^_Ko\xE8ka^cCat^aFelis^bPes^eDog\r\n"
                                 "^.^_Houba^cFungus\r\n";
// The same with two pairs of equal labels.
const std::string WithDuplicates = Thesaurus + "^_Pes^cTree\r\n^.^_Strom^cDog\r\n";

// The exit status and the standard output cut into lines without their line ends, ready to compare
// with list box entries.
struct ToolOutput
{
    int Status;
    std::vector<std::string> Lines;
};

// Runs the tool inside this process. Its error output is dropped, and a last line without a line
// end looks the same as one that has it.
ToolOutput Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunKzvTool(args, out, err);
    ToolOutput output{status, {}};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        output.Lines.push_back(line);
    return output;
}

// Ticks Czech and English "Name" and confirms the export dialog.
class TickBothNames : public wxExpectModalBase<ExportDialog, TickBothNames>
{
protected:
    // Takes the place of the modal loop. InitDialog comes first because it fills the controls and
    // could undo an earlier tick; validation and transfer then follow, as for the OK button. If
    // either fails, the dialog answers Cancel.
    int OnInvoked(ExportDialog* dialog) const override
    {
        dialog->InitDialog();
        wxDynamicCast(dialog->FindWindow(ID_ExportEnLabel), wxCheckBox)->SetValue(true);
        return dialog->Validate() && dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

} // namespace

class ToolAgreementTest : public CheckTest
{
protected:
    // "FILE:LINE: TEXT" for every result entry, LINE being its heading's line
    // in the file (no line of the fixtures is skipped), as kzvtool check names it.
    std::vector<std::string> ResultsAsCheckLines(const std::string& file, const std::string& prefix) const
    {
        const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
        std::vector<std::string> lines;
        for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
        {
            // An entry whose item is not among the headings would get the number after the last
            // one, and the comparison would fail.
            const auto at = std::find(headings.Items.begin(), headings.Items.end(), EntryItem(FoundListBox, i));
            lines.push_back(file + ":" + std::to_string(at - headings.Items.begin() + 1) + ": " + prefix +
                            FoundListBox->GetString(i).utf8_string());
        }
        return lines;
    }

    // One run of the tool covers both languages, one search in the window a single language. This
    // picks the lines of one message and keeps their order.
    static std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& message)
    {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find(": " + message) != std::string::npos)
                kept.push_back(line);
        return kept;
    }
};

TEST_F(ToolAgreementTest, CheckListsWhatTheSearchWindowFinds)
{
    const std::string file = LoadFile("duplicates.kzv", WithDuplicates).string();
    const ToolOutput tool = Tool({"check", file});
    EXPECT_EQ(tool.Status, 1);
    ChooseSearchMode(ListMode_Duplicates);
    for (const int language : {0, 1})
    {
        Rf()->LanguageChoice->SetSelection(language);
        Rf()->LabelsCheckBox->SetValue(true);
        Rf()->SeeCheckBox->SetValue(false);
        Rf()->AlsoCheckBox->SetValue(false);
        PressSearchButton(ID_FindButton);
        const std::string message = language == 0 ? "duplicate Czech label: " : "duplicate English label: ";
        // Pes and Strom occur twice as Czech labels, Tree and Dog twice as English ones, which
        // makes four entries each time. Without this assertion two empty lists would agree.
        ASSERT_EQ(FoundListBox->GetCount(), 4u);
        EXPECT_EQ(Only(tool.Lines, message), ResultsAsCheckLines(file, message));
    }

    const std::string clean = LoadFile("clean.kzv", Thesaurus).string();
    ChooseSearchMode(ListMode_Inconsistencies);
    PressSearchButton(ID_FindButton);
    ASSERT_EQ(FoundListBox->GetCount(), 2u); // Wolf and Houba
    // The window shows just the text of a dead link, so the kind is cut out of the tool's lines:
    // "2: dead English See Also: Wolf" becomes "2: Wolf". The lines are not filtered, so an extra
    // finding fails the comparison.
    std::vector<std::string> dead = Tool({"check", clean}).Lines;
    for (std::string& line : dead)
        for (const std::string kind : {"dead English See Also: ", "dead See Also: "})
            if (const size_t at = line.find(kind); at != std::string::npos)
                line.erase(at, kind.size());
    EXPECT_EQ(dead, ResultsAsCheckLines(clean, ""));
}

TEST_F(ToolAgreementTest, ComparePrintsTheReportOfTheSearchWindow)
{
    const std::string other = temp.Write("other.kzv", OtherVersion).string();
    const std::string file = LoadFile("thesaurus.kzv", Thesaurus).string();
    ChooseSearchMode(ListMode_CompareWithFile);
    Rf()->SearchText->SetValue(wxString::FromUTF8(other));
    PressSearchButton(ID_FindButton);
    std::vector<std::string> shown;
    for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
        shown.push_back(FoundListBox->GetString(i).utf8_string());
    // Two empty reports would be equal too, hence the minimum.
    ASSERT_GE(shown.size(), 4u);
    // The loaded file comes first and the one named in the search box second; swapped, additions
    // would be reported as removals.
    const ToolOutput tool = Tool({"compare", file, other});
    EXPECT_EQ(tool.Status, 1);
    EXPECT_EQ(tool.Lines, shown);
}

TEST_F(ToolAgreementTest, ExportPrintsWhatTheClipboardReceives)
{
    const std::string file = LoadFile("thesaurus.kzv", Thesaurus).string();
    // A known text goes in first: if the export writes nothing, it is still there and the
    // assertion below stops the test.
    WriteClipboard("before");
    wxTEST_DIALOG(TreeCommand(ID_TextExport, CzTree->GetRootItem()), TickBothNames());
    const std::string clipboard = ReadClipboard().utf8_string();
    ASSERT_NE(clipboard, "before");

    std::ostringstream out, err;
    // Called directly, since Tool would drop the line ends and the two texts must match byte for
    // byte.
    EXPECT_EQ(RunKzvTool({"export", file, "--fields", "cz,en"}, out, err), 0);
    EXPECT_EQ(out.str(), clipboard);
}
