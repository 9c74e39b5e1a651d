// Texts of millions of characters in the result and history lists: every
// entry shows at most as much as a tree label does, and what the entries
// stand for (exports, the order of Add) stays whole.

#include "CheckTest.h"

#include "core/ShortenedText.h"
#include "export/ExportDialog.h"

#include <wx/combobox.h>
#include <wx/testing.h>

namespace
{

const std::string Long(2'000'000, 'x');

wxString Shown(const std::string& utf8)
{
    return ShortenedText(utf8);
}

// OK on the export dialog, with the ticks it opens with.
class ExportWithDefaults : public wxExpectModalBase<ExportDialog, ExportWithDefaults>
{
protected:
    int OnInvoked(ExportDialog*) const override { return wxID_OK; }
};

} // namespace

class LongEntryTest : public CheckTest
{
protected:
    // Export list, answering its dialog with the defaults (the Czech name).
    wxString ExportList()
    {
        WriteClipboard("untouched");
        if (Rf()->CompareReport)
            PressSearchButton(ID_ExportListButton);
        else
            wxTEST_DIALOG(PressSearchButton(ID_ExportListButton), ExportWithDefaults());
        return ReadClipboard();
    }

    std::vector<wxString> Texts(const ResultList* list) const { return ListTexts(list); }
};

TEST_F(LongEntryTest, SearchResultsAndHistoryShowLongLabelsShortened)
{
    LoadLines("^_" + Long + "^c" + Long + "\n^_short\n");
    FindInSearchWindow("*", ListMode_Replace);
    EXPECT_EQ(Texts(FoundListBox), (std::vector<wxString>{"short", Shown(Long)}));
    // The export writes the heading's own label, whole.
    EXPECT_EQ(ExportList(), "short\n" + wxString::FromUTF8(Long) + "\n");

    FindInSearchWindow("x*", ListMode_Narrow);
    EXPECT_EQ(Texts(FoundListBox), std::vector<wxString>{Shown(Long)});
    HistoryListBox->Clear();
    SelectEntry(FoundListBox, 0);
    EXPECT_EQ(Texts(HistoryListBox), std::vector<wxString>{Shown(Long)});
}

TEST_F(LongEntryTest, AddSortsByTheWholeTexts)
{
    // Both show the same shortened text; "...a" goes before "...b", though
    // the shortened "...x…" would sort after "...xb".
    auto endingIn = [](char last) {
        std::string text(MaxShownCharacters, 'x');
        text += last;
        return text;
    };
    const std::string a = endingIn('a');
    const std::string b = endingIn('b');
    LoadLines("^_" + b + "\n^_" + a + "\n");
    FindInSearchWindow("*a", ListMode_Replace);
    FindInSearchWindow("*b", ListMode_Add);
    ASSERT_EQ(FoundListBox->GetCount(), 2u);
    EXPECT_EQ(FoundListBox->GetString(0), Shown(a));
    EXPECT_EQ(EntryItem(FoundListBox, 0), Cz(wxString::FromUTF8(a)));
    EXPECT_EQ(EntryItem(FoundListBox, 1), Cz(wxString::FromUTF8(b)));
}

TEST_F(LongEntryTest, ChecksShowLongTextsShortened)
{
    // Two headings with one long label are duplicates.
    LoadLines("^_" + Long + "\n^_" + Long + "\n");
    FindInSearchWindow("", ListMode_Duplicates);
    EXPECT_EQ(Texts(FoundListBox), (std::vector<wxString>{Shown(Long), Shown(Long)}));

    // A long See Also line that names no heading is a dead link.
    LoadLines("^_A^b" + Long + "\n");
    FindInSearchWindow("", ListMode_Inconsistencies);
    EXPECT_EQ(Texts(FoundListBox), std::vector<wxString>{Shown(Long)});
}

TEST_F(LongEntryTest, ChangeReportShowsLongLinesShortenedAndExportsThemWhole)
{
    LoadLines("^_A^a" + Long + "\n");
    const auto other = temp.Write("other.kzv", "^_A\n^_" + Long + "^c" + Long + "\n");
    FindInSearchWindow(ToWx(other), ListMode_CompareWithFile);
    const std::string removed = "  -viz  " + Long;
    const std::string added = "+ " + Long + " (/)";
    EXPECT_EQ(Texts(FoundListBox), (std::vector<wxString>{"* A", Shown(removed), Shown(added)}));
    EXPECT_EQ(ExportList(), wxString::FromUTF8("* A\n" + removed + "\n" + added + "\n"));
}
