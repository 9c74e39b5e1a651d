// Find in the mode "Compare with file": where the other file's name comes
// from, the report in the result list, its entries, and what a cancelled or
// failed comparison leaves.

#include "CheckTest.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>

using Texts = std::vector<wxString>;

class CompareWithFileTest : public CheckTest
{
protected:
    void Find(const wxString& searchText, int mode = ListMode_CompareWithFile)
    {
        FindInSearchWindow(searchText, mode);
    }

    // Without the English label that the other checks show.
    Texts Results() const { return LabelledEntries(FoundListBox); }

    wxString About(int count, const wxString& file) const
    {
        return wxString::Format(_("about %d differences (against %s)"), count, file);
    }

    const std::string treeText = "^_Alpha^aS1\n"
                                 "^.^_Child\n"
                                 "^_Beta^cBeta en\n"
                                 "^_Gamma\n";
    const std::string otherText = "^_Alpha^aS2\n"
                                  "^_Beta^cBeta changed\n"
                                  "^.^_Child\n"
                                  "^_New^aX\n";
    const Texts expectedReport{"Alpha: * Alpha",
                               "Alpha:   +viz  S2",
                               "Alpha:   -viz  S1",
                               "Beta: * Beta",
                               "Beta:   *eng  Beta en -> Beta changed",
                               "Gamma: - Gamma (/)",
                               "Child: @ Child (Alpha -> Beta)",
                               "-: + New (/) viz: X"};
};

TEST_F(CompareWithFileTest, ReportFromTheFileNamedInTheSearchText)
{
    LoadLines(treeText);
    const wxString other = ToWx(temp.Write("other.txt", otherText));
    Find(other);

    EXPECT_EQ(Results(), expectedReport);
    EXPECT_EQ(Status(), About(8, other));
    EXPECT_TRUE(fileDialogMessages.empty());
    EXPECT_TRUE(Rf()->CompareReport);
    EXPECT_TRUE(FoundListBox->IsShown());
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_FALSE(CurrentDocument->IsModified());

    // A line that names a heading shows it; a heading only in the file has none to show.
    HistoryListBox->Clear();
    SelectEntry(FoundListBox, 5);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Gamma"));
    EXPECT_EQ(ListTexts(HistoryListBox), Texts{"Gamma"});
    SelectEntry(FoundListBox, 7);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Gamma"));
    EXPECT_EQ(ListTexts(HistoryListBox), Texts{"Gamma"});
    SelectEntry(FoundListBox, 2);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Alpha"));

    // Find again: a new report in place of the old one.
    temp.Write("other.txt", treeText + "^_Delta\n");
    Find(other);
    EXPECT_EQ(Results(), Texts{"-: + Delta (/)"});
    EXPECT_EQ(Status(), About(1, other));
    Find(ToWx(temp.Write("same.txt", treeText)));
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Status(), About(0, ToWx(temp.Path("same.txt"))));
    EXPECT_TRUE(Rf()->CompareReport);

    // A search afterwards starts from an empty list.
    Find(other);
    Find("Beta", ListMode_Replace);
    EXPECT_EQ(Results(), Texts{"Beta: Beta"});
    EXPECT_FALSE(Rf()->CompareReport);
}

TEST_F(CompareWithFileTest, FileDialogWhenTheSearchTextNamesNoReadableFile)
{
    LoadLines(treeText);
    const wxString other = ToWx(temp.Write("other.txt", otherText));
    std::filesystem::create_directory(temp.Path("folder"));
    for (const wxString& searchText : {wxString(), ToWx(temp.Path("missing.txt")), ToWx(temp.Path("folder"))})
    {
        fileDialogMessages.clear();
        fileDialogStyles.clear();
        FoundListBox->Clear();
        AnswerFileDialogs({other});
        Find(searchText);
        EXPECT_EQ(fileDialogMessages, Texts{_("Compare with file")}) << searchText;
        ASSERT_EQ(fileDialogStyles.size(), 1u);
        EXPECT_TRUE(fileDialogStyles[0] & wxFD_OPEN);
        EXPECT_EQ(Results(), expectedReport) << searchText;
        // The status names the chosen file; the search text stays as typed.
        EXPECT_EQ(Status(), About(8, other));
        EXPECT_EQ(Rf()->SearchText->GetValue(), searchText);
    }
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(CompareWithFileTest, CancelOrUnreadableChoiceLeavesTheListAsFindLeftIt)
{
    LoadLines(treeText);
    const wxString other = ToWx(temp.Write("other.txt", otherText));
    const wxString missing = ToWx(temp.Path("missing.txt"));

    // Search results: Find empties the list before the comparison starts.
    Find("*a", ListMode_Replace);
    ASSERT_FALSE(Results().empty());
    AnswerFileDialogs({wxString()});
    Find("");
    EXPECT_TRUE(Results().empty());
    EXPECT_FALSE(Rf()->CompareReport);
    EXPECT_TRUE(log->Errors().empty());

    // A report stays as it is.
    Find(other);
    ASSERT_EQ(Results(), expectedReport);
    AnswerFileDialogs({wxString()});
    Find(missing);
    EXPECT_EQ(Results(), expectedReport);
    EXPECT_TRUE(Rf()->CompareReport);
    EXPECT_TRUE(log->Errors().empty());

    // A chosen file that cannot be read: an error, and again the list as it was.
    AnswerFileDialogs({missing});
    Find("");
    EXPECT_EQ(Results(), expectedReport);
    EXPECT_EQ(log->Errors(), Texts{wxString::Format(_("Unable to open file %s"), missing)});
    EXPECT_EQ(fileDialogMessages.size(), 3u);
}

TEST_F(CompareWithFileTest, LinesNestedTooDeepAreReportedAtMostAHundredTimes)
{
    LoadLines("^_A\n");
    struct Case
    {
        int BadLines;
        size_t Errors;
        wxString Last;
    };
    const Case cases[] = {
        {3, 3, "Invalid item (line 3) skipped"},
        {100, 100, "Invalid item (line 100) skipped"},
        {101, 101, wxString::Format(wxPLURAL("%zu more line was skipped.", "%zu more lines were skipped.", 1),
                                    size_t{1})},
        {5000, 101, wxString::Format(wxPLURAL("%zu more line was skipped.", "%zu more lines were skipped.", 4900),
                                     size_t{4900})},
    };
    for (const Case& c : cases)
    {
        std::string text = "^_A\n";
        for (int i = 0; i < c.BadLines; ++i)
            text += "^.^.^_Deep\n";
        text += "^_B\n";
        const wxString other = ToWx(temp.Write("deep.txt", text));
        log->Clear();
        Find(other);
        const Texts errors = log->Errors();
        ASSERT_EQ(errors.size(), c.Errors) << c.BadLines;
        EXPECT_EQ(errors.front(), "Invalid item (line 1) skipped");
        EXPECT_EQ(errors.back(), c.Last);
        // The comparison goes on after them.
        EXPECT_EQ(Results(), Texts{"-: + B (/)"});
    }
}
