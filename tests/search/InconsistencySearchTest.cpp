// Find in the mode Inconsistencies: See Also lines that name no heading,
// after a check that no label is used twice.

#include "CheckTest.h"

#include "core/FieldSelection.h"
#include "panels/SeeAlsoTextCtrl.h"


// Presses Find in the inconsistency mode on small thesauri and compares the result list, the
// status line and the logged messages. The check runs in two stages: repeated labels are looked
// for first, and only when there are none are the See Also lines matched against the labels. The
// status line therefore tells which stage came last, a duplicate count or a dead-link count, and
// the logged total appears only after the second. Tests that find dead links use unique labels for
// this reason.
class InconsistencySearchTest : public CheckTest
{
protected:
    void FindInconsistencies()
    {
        ChooseSearchMode(ListMode_Inconsistencies);
        PressSearchButton(ID_FindButton);
    }

    std::vector<wxString> Messages() const { return log->Texts(wxLOG_Message); }
    wxString Total(long dead) const
    {
        // The two zeros are part of the expectation: the check reports dead links but adds no
        // links of its own.
        return wxString::Format(_("Total %ld dead, added %ld reciprocal and %ld parallel links"), dead, 0L, 0L);
    }
    wxString DuplicateWarning() const
    {
        // Compared whole with the logged warning, so it has to match the program's message letter
        // for letter.
        return _("There are duplicate items. Furter check for inconsistencies makes no sense.");
    }
};

TEST_F(InconsistencySearchTest, ListsDeadLinksUnderTheirHeadings)
{
    // Matching is exact and per language: "River" differs from "river" in case, "river" in a Czech
    // line is only an English label, and "jezero " and " lake" fail on their spaces. The root's
    // "/" counts as no heading, the empty line is passed over, and "nowhere" and "reka " are not
    // in See Also fields.
    LoadLines("^_reka^criver^eriver^elake^dnowhere\n"
              "^.^_jezero^clake^breka^bjezero^b/^eRiver^briver\n"
              "^_more^csea^areka ^bjezero ^b^e lake\n");
    const std::vector<std::string> records = Records();
    // Subtree only is disabled in this mode: a ticked box and a selection change nothing.
    Rf()->SubtreeCheckBox->SetValue(true);
    // Limited to this selection, the check would miss the three entries under "jezero".
    CzTree->SelectItem(Cz("more"));
    FindInconsistencies();
    EXPECT_FALSE(Rf()->SubtreeCheckBox->IsEnabled());

    // Within a heading the Czech lines come before the English ones, so "river" precedes "River"
    // although the file has them the other way round.
    EXPECT_EQ(Results(), (Found{"jezero (lake): /", "jezero (lake): river", "jezero (lake): River",
                                "more (sea): jezero ", "more (sea):  lake"}));
    EXPECT_EQ(Status(), wxString::Format(_("%ld dead links"), 5L));
    EXPECT_EQ(Messages(), std::vector<wxString>{Total(5)});
    EXPECT_TRUE(log->Warnings().empty());
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(Records(), records);
    EXPECT_FALSE(CurrentDocument->IsModified());

    // An entry leads to the heading that holds the line.
    SelectEntry(FoundListBox, 2);
    EXPECT_EQ(CzTree->GetSelection(), Cz("jezero"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("jezero")->EnId);
    EXPECT_EQ(frame->EnAlsoPanel->GetValue(), "River");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(InconsistencySearchTest, DuplicateLabelsStopTheCheckAndStayListed)
{
    struct Case
    {
        const char* Note;
        const char* Lines;
        Found Expected;
    };
    // Each case also holds a dead link, which must not be listed. In the first, both languages
    // repeat a label, yet only the Czech pair appears: the check stops at the first language with
    // duplicates. Empty labels count as equal to each other.
    const Case cases[] = {
        {"Czech labels first", "^_a^cx^bdead\n^_a^cy\n^_b^cx\n", {"a (x): a", "a (y): a"}},
        {"then English labels", "^_a^cx^bdead\n^_b^cx\n^.^_c^cy\n", {"a (x): x", "b (x): x"}},
        {"empty English labels", "^_a^c^bdead\n^_b^c\n^_c^cz\n", {"a (): [no name]", "b (): [no name]"}},
    };
    for (const Case& c : cases)
    {
        LoadLines(c.Lines);
        log->Clear();
        FindInconsistencies();
        EXPECT_EQ(Results(), c.Expected) << c.Note;
        EXPECT_EQ(Status(), wxString::Format(_("%d matches (duplicate)"), 2)) << c.Note;
        EXPECT_EQ(log->Warnings(), std::vector<wxString>{DuplicateWarning()}) << c.Note;
        EXPECT_TRUE(Messages().empty()) << c.Note;
    }
}

TEST_F(InconsistencySearchTest, NothingDeadOrNothingToCheck)
{
    // The repeated line "b" under one heading is no duplicate here, since only labels are compared
    // in the first stage.
    LoadLines("^_a^ca^bb^bb^eb\n^_b^cb^ba^ea\n");
    // Planted so that an empty list afterwards proves that Find cleared it.
    FoundListBox->Append("earlier result");
    FindInconsistencies();
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Status(), wxString::Format(_("%ld dead links"), 0L));
    EXPECT_EQ(Messages(), std::vector<wxString>{Total(0)});

    // A thesaurus without headings ends silently after the duplicate check.
    Command(ID_New);
    FoundListBox->Append("earlier result");
    log->Clear();
    FindInconsistencies();
    EXPECT_TRUE(Results().empty());
    // The duplicate count stays in the status line because no dead-link count follows it.
    EXPECT_EQ(Status(), wxString::Format(_("%d matches (duplicate)"), 0));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(log->Warnings().empty());
}

TEST_F(InconsistencySearchTest, AClickOnAnEntryShowsItsHeading)
{
    LoadLines("^_a^ca\n^_b^cb^bgone\n");
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    FindInconsistencies();
    ASSERT_EQ(Results(), Found{"b (b): gone"});
    // Moves the selection away from "b", so that reaching it can only come from the click.
    CzTree->SelectItem(Cz("a"));
    Rf()->Raise();
    Pump(100);

    ClickFirstLine(FoundListBox);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetSelection() == Cz("b"); }));
    EXPECT_EQ(frame->CzAlsoPanel->GetValue(), "gone");
}

TEST_F(InconsistencySearchTest, BothChecksShowTheBusyCursorThemselves)
{
    LoadLines("^_a^ca^bgone\n^_b^cb\n");
    // Whether the cursor is busy when each count reaches the status line.
    class BusyAtStatus : public wxLog
    {
    public:
        std::vector<bool> Busy;

    protected:
        void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
        {
            if (level == wxLOG_Status)
                Busy.push_back(wxIsBusy());
        }
    } busyAtStatus;
    // The target lives on this stack frame, so the previous one must be put back before the test
    // returns.
    wxLog* previous = wxLog::SetActiveTarget(&busyAtStatus);
    FieldSelection labels;
    labels.CzLabel = true;
    // Called directly, not through the Find button, so a busy cursor can only come from the checks
    // themselves.
    Rf()->OnFindDuplicates(labels);
    Rf()->OnFindInconsistencies();
    wxLog::SetActiveTarget(previous);
    // Four counts are expected from the two calls together, each logged while the cursor is still
    // busy.
    EXPECT_EQ(busyAtStatus.Busy, std::vector<bool>(4, true));
    EXPECT_FALSE(wxIsBusy());
}
