// The search window: its controls and their mode rules, the result and
// history lists, hiding and showing, and the upkeep of list entries.

#include "Harness.h"

#include "search/ResultsFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

// Drives the search window the way a user does, by commands, control values, buttons, clicks and
// keys, and reads the outcome back from the lists, the trees and the status text. Each test starts
// from a five-heading tree: Alpha with a child and a grandchild, then Beta and Gamma. A search
// fills FoundListBox, choosing an entry there selects its heading in CzTree, and that selection
// adds a line to HistoryListBox. The window and both lists are globals shared with the program, so
// tests that check the history often clear it once their own set-up has added to it.
class SearchWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LoadLines("^_Alpha\n"
                  "^.^_Alpha child\n"
                  "^.^.^_Alpha grandchild\n"
                  "^_Beta\n"
                  "^_Gamma\n");
    }

    // Without a mode the search replaces the list. A test that builds a list from several searches
    // passes ListMode_Add for the later ones.
    void Find(const wxString& pattern, int mode = ListMode_Replace) { FindInSearchWindow(pattern, mode); }

    // Gives the tree item behind each entry, in list order. An entry that names no heading yields
    // an invalid item, which compares equal to an empty wxTreeItemId.
    std::vector<wxTreeItemId> Items(const ResultList* list) const
    {
        std::vector<wxTreeItemId> items;
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            items.push_back(EntryItem(list, i));
        return items;
    }

    // Which of the six mode-dependent controls are enabled, in the order
    // search text, labels, See, Also, language, subtree.
    std::vector<bool> Enabled() const
    {
        return {Rf()->SearchText->IsEnabled(),      Rf()->LabelsCheckBox->IsEnabled(),
                Rf()->SeeCheckBox->IsEnabled(),     Rf()->AlsoCheckBox->IsEnabled(),
                Rf()->LanguageChoice->IsEnabled(),  Rf()->SubtreeCheckBox->IsEnabled()};
    }

    // The order is labels, See, Also. A tick is read whether or not its box is enabled, so this is
    // independent of Enabled().
    std::vector<bool> Ticked() const
    {
        return {Rf()->LabelsCheckBox->GetValue(), Rf()->SeeCheckBox->GetValue(), Rf()->AlsoCheckBox->GetValue()};
    }
};

using Texts = std::vector<wxString>;

TEST_F(SearchWindowTest, StartsHiddenWithItsDefaults)
{
    // An assertion rather than an expectation, because the checks below dereference the window.
    ASSERT_NE(Rf(), nullptr);
    EXPECT_FALSE(Rf()->IsShown());
    EXPECT_EQ(Rf()->GetTitle(), _("Search/History"));
    EXPECT_EQ(Rf()->GetParent(), frame);
    EXPECT_EQ(Rf()->Notebook->GetPageCount(), 2u);
    EXPECT_EQ(Rf()->Notebook->GetSelection(), 0);
    EXPECT_TRUE(Rf()->SearchText->GetValue().empty());
    EXPECT_EQ(Rf()->SearchText->GetCount(), 0u);
    EXPECT_EQ(Rf()->LanguageChoice->GetSelection(), 0);
    // The ListMode constants serve directly as positions in the choice, so their order has to
    // match the order of its strings.
    EXPECT_EQ(Rf()->ListModeChoice->GetSelection(), ListMode_Replace);
    EXPECT_EQ(Rf()->ListModeChoice->GetCount(), 6u);
    EXPECT_EQ(Ticked(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Rf()->SubtreeCheckBox->GetValue());
    // The parentheses matter: they build six true values, where braces would be taken as a list of
    // two elements.
    EXPECT_EQ(Enabled(), std::vector<bool>(6, true));
    EXPECT_FALSE(Rf()->CompareReport);
    // Two steps up: the list sits on a page, and the page sits in the notebook.
    EXPECT_EQ(FoundListBox->GetParent()->GetParent(), Rf()->Notebook);
    EXPECT_EQ(HistoryListBox->GetParent()->GetParent(), Rf()->Notebook);
    EXPECT_EQ(Rf()->GetSize(), wxSize(300, 400));
}

TEST_F(SearchWindowTest, ListsFillTheSpaceBetweenTheirControls)
{
    Command(ID_FindHistory);
    // Positions are compared below, so the window has to be laid out on screen first.
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    Rf()->SetSize(420, 520);
    Pump(200);
    // Screen coordinates make controls with different parents comparable, such as a list on a page
    // and a button beside it.
    auto rect = [this](int id) { return Rf()->FindWindow(id)->GetScreenRect(); };

    const wxRect list = FoundListBox->GetScreenRect();
    // A list that had collapsed to a sliver would still pass the order checks below, so a minimum
    // height is required too.
    EXPECT_GT(list.GetHeight(), 40);
    EXPECT_GE(list.GetTop(), rect(ID_SubtreeOnlyCheck).GetBottom());
    EXPECT_GE(list.GetTop(), rect(ID_FindButton).GetBottom());
    EXPECT_LE(list.GetBottom(), rect(ID_ExportListButton).GetTop());
    EXPECT_LE(list.GetBottom(), rect(ID_CloseButton).GetTop());
    EXPECT_LT(rect(ID_ExportListButton).GetRight(), rect(ID_CloseButton).GetLeft());
    // The text runs across the top, the choices left, the check boxes right.
    EXPECT_LE(rect(ID_SearchText).GetBottom(), rect(ID_LanguageChoice).GetTop());
    EXPECT_LT(rect(ID_LanguageChoice).GetRight(), rect(ID_SearchLabelsCheck).GetLeft());
    EXPECT_LE(rect(ID_LanguageChoice).GetBottom(), rect(ID_ListModeChoice).GetTop());

    // The history list is on the second page, which has to be the shown one before its geometry is
    // measured.
    Rf()->Notebook->SetSelection(1);
    Pump(200);
    const wxRect history = HistoryListBox->GetScreenRect();
    EXPECT_GT(history.GetHeight(), 40);
    EXPECT_LE(history.GetBottom(), rect(ID_ClearListButton).GetTop());
}

TEST_F(SearchWindowTest, ModeChoiceEnablesTheControlsItNeeds)
{
    using E = std::vector<bool>;
    struct Case
    {
        int Mode;
        E Expected; // search text, labels, See, Also, language, subtree
    };
    // The rows run in order on one window, so each also tests the change from the mode before it.
    // Inconsistencies disables all six controls and is followed by Replace, which has to enable
    // them all again. From Narrow to Duplicates the search text goes off while the subtree box
    // comes back on.
    const Case cases[] = {
        {ListMode_Inconsistencies, {false, false, false, false, false, false}},
        {ListMode_Replace, {true, true, true, true, true, true}},
        {ListMode_CompareWithFile, {true, false, false, false, false, false}},
        {ListMode_Add, {true, true, true, true, true, true}},
        {ListMode_Narrow, {true, true, true, true, true, false}},
        {ListMode_Duplicates, {false, true, true, true, true, true}},
        {ListMode_Inconsistencies, {false, false, false, false, false, false}},
        {ListMode_Replace, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        ChooseSearchMode(c.Mode);
        EXPECT_EQ(Enabled(), c.Expected) << "mode " << c.Mode;
    }
}

// Entering the mode leaves at most one tick, and the first one set in the order labels, See, Also
// wins: labels and See both ticked become labels alone. Clicks inside the mode are looser, as
// labels and See may then be ticked together, but neither together with Also.
TEST_F(SearchWindowTest, DuplicatesModeKeepsAlsoApartFromLabelsAndSee)
{
    using T = std::vector<bool>;
    struct Case
    {
        T Before;
        T After;
    };
    // Choosing the mode.
    const Case choices[] = {
        {{true, true, true}, {true, false, false}},
        {{true, false, true}, {true, false, false}},
        {{false, true, true}, {false, true, false}},
        {{false, false, true}, {false, false, true}},
        {{true, true, false}, {true, false, false}},
        {{false, true, false}, {false, true, false}},
    };
    for (const Case& c : choices)
    {
        // Each case leaves the mode first, so that the ticks are set outside it and choosing
        // Duplicates is a real change. SetValue raises no click event, so the ticks stand exactly
        // as given until the mode is chosen.
        ChooseSearchMode(ListMode_Replace);
        Rf()->LabelsCheckBox->SetValue(c.Before[0]);
        Rf()->SeeCheckBox->SetValue(c.Before[1]);
        Rf()->AlsoCheckBox->SetValue(c.Before[2]);
        ChooseSearchMode(ListMode_Duplicates);
        EXPECT_EQ(Ticked(), c.After) << c.Before[0] << c.Before[1] << c.Before[2];
    }

    // Clicks while in the mode.
    Rf()->LabelsCheckBox->SetValue(true);
    // Set without events, this gives labels and See ticked together, a pair that entering the mode
    // would have cut down to labels.
    Rf()->SeeCheckBox->SetValue(true);
    Rf()->AlsoCheckBox->SetValue(false);
    // Ticking Also clears both others at once.
    Tick(Rf()->AlsoCheckBox, true);
    EXPECT_EQ(Ticked(), (T{false, false, true}));
    // Ticking See clears Also but leaves labels as they were, here unticked.
    Tick(Rf()->SeeCheckBox, true);
    EXPECT_EQ(Ticked(), (T{false, true, false}));
    // Labels join See without clearing it; Also is the one that excludes the others.
    Tick(Rf()->LabelsCheckBox, true);
    EXPECT_EQ(Ticked(), (T{true, true, false}));
    Tick(Rf()->AlsoCheckBox, true);
    Tick(Rf()->AlsoCheckBox, false); // unticking Also clears the others too
    EXPECT_EQ(Ticked(), (T{false, false, false}));
    Tick(Rf()->LabelsCheckBox, true);
    Tick(Rf()->AlsoCheckBox, true);
    Tick(Rf()->LabelsCheckBox, false); // unticking labels clears Also
    EXPECT_EQ(Ticked(), (T{false, false, false}));

    // Outside the mode every combination stays.
    for (int mode : {ListMode_Replace, ListMode_Add, ListMode_Narrow})
    {
        // The first round starts with nothing ticked, as the clicks above left it. Later rounds
        // start from labels and Also, left by the round before.
        ChooseSearchMode(mode);
        Tick(Rf()->LabelsCheckBox, true);
        Tick(Rf()->SeeCheckBox, true);
        Tick(Rf()->AlsoCheckBox, true);
        EXPECT_EQ(Ticked(), (T{true, true, true})) << "mode " << mode;
        Tick(Rf()->SeeCheckBox, false);
        EXPECT_EQ(Ticked(), (T{true, false, true})) << "mode " << mode;
    }
}

TEST_F(SearchWindowTest, ResultEntriesAreRecordedInHistoryHistoryEntriesAreNot)
{
    // The blank in the pattern keeps out the plain heading Alpha, which has nothing after its last
    // letter.
    Find("*a *");
    ASSERT_EQ(ListTexts(FoundListBox), (Texts{"Alpha child", "Alpha grandchild"}));
    Find("*ta", ListMode_Add);
    Find("*ma", ListMode_Add);
    ASSERT_EQ(ListTexts(FoundListBox), (Texts{"Alpha child", "Alpha grandchild", "Beta", "Gamma"}));
    // Empties the history so that the counts below come from the selections in this test alone.
    HistoryListBox->Clear();

    SelectEntry(FoundListBox, 2);
    // Choosing an entry moves both trees to the same heading, the English one through the EnId of
    // the record.
    EXPECT_EQ(CzTree->GetSelection(), Cz("Beta"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("Beta")->EnId);
    SelectEntry(FoundListBox, 0);
    // Beta is shown a second time with another heading in between, and the history lists it twice:
    // repeated visits are not merged.
    SelectEntry(FoundListBox, 2);
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Alpha child", "Beta"}));
    EXPECT_EQ(Items(HistoryListBox), (std::vector<wxTreeItemId>{Cz("Beta"), Cz("Alpha child"), Cz("Beta")}));

    // Going back through the history adds nothing to it.
    SelectEntry(HistoryListBox, 1);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Alpha child"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("Alpha child")->EnId);
    EXPECT_EQ(HistoryListBox->GetCount(), 3u);
    // Recording has to be on again after the jump, or the next heading chosen would be missing
    // from the history.
    EXPECT_TRUE(CzTree->RecordHistory);

    // The next heading shown is recorded again.
    SelectEntry(FoundListBox, 3);
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Alpha child", "Beta", "Gamma"}));

    // The history keeps the label the heading had when it was shown.
    Rec("Gamma")->CzLabel = "Gamma renamed";
    // Goes to Beta first, so that choosing Gamma is a change of heading. As this jump comes from
    // the history it adds no line, and the list grows by the renamed Gamma alone, next to the
    // older line with the old label.
    SelectEntry(HistoryListBox, 0);
    SelectEntry(FoundListBox, 3);
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Alpha child", "Beta", "Gamma", "Gamma renamed"}));
}


TEST_F(SearchWindowTest, EntryNamingNoHeadingChangesNothing)
{
    Find("Beta");
    SelectEntry(FoundListBox, 0);
    // Appended without a tree item, like a comparison line about a heading that this document does
    // not have.
    FoundListBox->Append("Only in the other file");
    // Taken after Beta was chosen, so the count already includes its line and has to stay the same
    // from here.
    const unsigned int history = HistoryListBox->GetCount();
    const wxString status = Status();

    // With no item behind the entry there is nowhere to go: the selection, the history and the
    // status text all stay.
    SelectEntry(FoundListBox, 1);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Beta"));
    EXPECT_EQ(HistoryListBox->GetCount(), history);
    EXPECT_EQ(Status(), status);
    EXPECT_TRUE(CzTree->RecordHistory);
}

TEST_F(SearchWindowTest, ClearListEmptiesOnlyTheHistory)
{
    // Matches labels ending in a, so Alpha, Beta and Gamma are found but not Alpha's child or
    // grandchild.
    Find("*a");
    SelectEntry(FoundListBox, 0);
    SelectEntry(FoundListBox, 1);
    // The history was not cleared before, so a count of two also means that loading and searching
    // recorded nothing.
    ASSERT_EQ(HistoryListBox->GetCount(), 2u);

    PressSearchButton(ID_ClearListButton);
    EXPECT_EQ(HistoryListBox->GetCount(), 0u);
    EXPECT_EQ(ListTexts(FoundListBox), (Texts{"Alpha", "Beta", "Gamma"}));
    // Equal texts are not enough: the result entries must also still point to their headings.
    EXPECT_EQ(Items(FoundListBox), (std::vector<wxTreeItemId>{Cz("Alpha"), Cz("Beta"), Cz("Gamma")}));

    // Recording goes on after clearing.
    SelectEntry(FoundListBox, 2);
    EXPECT_EQ(ListTexts(HistoryListBox), Texts{"Gamma"});
}

// Gives the window a state that differs from its defaults, then closes it in two ways and compares
// after each reopening.
TEST_F(SearchWindowTest, ClosingOnlyHidesAndFindHistoryShowsTheSameState)
{
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShown(); }));
    // Kept to tell later whether the same window object is shown again or a new one took its
    // place.
    ResultsFrameClass* window = Rf();

    Find("*a*");
    SelectEntry(FoundListBox, 1);
    // Typed after the search, because the search puts its own pattern into this field. Setting the
    // value adds nothing to the drop-down, which therefore stays at the one pattern searched for.
    Rf()->SearchText->SetValue("typed but not searched");
    Rf()->LanguageChoice->SetSelection(1);
    ChooseSearchMode(ListMode_Narrow);
    Tick(Rf()->SeeCheckBox, true);
    // Narrow has disabled this box, yet its tick can still be set from code. Both facts, ticked
    // and disabled, have to survive the hiding.
    Rf()->SubtreeCheckBox->SetValue(true);
    Rf()->Notebook->SetSelection(1);
    const Texts results = ListTexts(FoundListBox);
    const Texts history = ListTexts(HistoryListBox);

    // Compares against the copies taken above. The name passed in is added to any failure, as both
    // ways of closing share these checks.
    auto expectUnchanged = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(ResultsFrame, window);
        EXPECT_EQ(ListTexts(FoundListBox), results);
        EXPECT_EQ(ListTexts(HistoryListBox), history);
        EXPECT_EQ(Rf()->SearchText->GetValue(), "typed but not searched");
        EXPECT_EQ(Rf()->SearchText->GetCount(), 1u);
        EXPECT_EQ(Rf()->LanguageChoice->GetSelection(), 1);
        EXPECT_EQ(Rf()->ListModeChoice->GetSelection(), ListMode_Narrow);
        EXPECT_EQ(Ticked(), (std::vector<bool>{true, true, false}));
        EXPECT_TRUE(Rf()->SubtreeCheckBox->GetValue());
        EXPECT_FALSE(Rf()->SubtreeCheckBox->IsEnabled());
        EXPECT_EQ(Rf()->Notebook->GetSelection(), 1);
    };

    Pump(200);
    PressSearchButton(ID_CloseButton);
    Pump(200);
    EXPECT_FALSE(Rf()->IsShown());
    Command(ID_FindHistory);
    EXPECT_TRUE(Rf()->IsShown());
    expectUnchanged("Close button");
    // Let the window appear before it closes again, as it would for a user.
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    Pump(200);

    // The close box raises the close event; the window must survive it.
    EXPECT_TRUE(Rf()->Close());
    Pump(200);
    // Stops here if the pointer changed, since what follows would work on another window or on
    // none.
    ASSERT_EQ(ResultsFrame, window);
    EXPECT_FALSE(Rf()->IsShown());
    Command(ID_FindHistory);
    EXPECT_TRUE(Rf()->IsShown());
    expectUnchanged("close box");
}

TEST_F(SearchWindowTest, EnterInSearchTextRunsFind)
{
    // Setting the text raises no enter event, so the event is built by hand and sent to the
    // control. This needs neither focus nor a visible window; the next test covers real key
    // presses.
    auto enter = [this](const wxString& pattern) {
        Rf()->SearchText->SetValue(pattern);
        wxCommandEvent event(wxEVT_TEXT_ENTER, ID_SearchText);
        event.SetEventObject(Rf()->SearchText);
        event.SetString(pattern);
        Rf()->SearchText->ProcessWindowEvent(event);
    };
    enter("Beta");
    EXPECT_EQ(ListTexts(FoundListBox), Texts{"Beta"});
    ChooseSearchMode(ListMode_Add);
    enter("Gamma");
    EXPECT_EQ(ListTexts(FoundListBox), (Texts{"Beta", "Gamma"}));
    ChooseSearchMode(ListMode_Narrow);
    // Narrow works on the two entries listed so far: Beta has no match for G* and goes, Gamma
    // stays, which gives a status of one match.
    enter("G*");
    EXPECT_EQ(ListTexts(FoundListBox), Texts{"Gamma"});
    EXPECT_EQ(Status(), wxString::Format(_("%d matches"), 1));
}

TEST_F(SearchWindowTest, TypedSearchTextEndedWithEnterFindsTheHeading)
{
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    Rf()->Raise();
    // Key presses go to the focused control, so the focus is set before anything is typed.
    Rf()->SearchText->SetFocus();
    Pump(100);

    wxUIActionSimulator simulator;
    // Without a window manager keys go to the window under the pointer.
    const wxRect rect = Rf()->SearchText->GetScreenRect();
    // Five pixels from the left edge is inside the text part of the combo box, away from its
    // drop-down button.
    simulator.MouseMove(rect.GetLeft() + 5, rect.GetTop() + rect.GetHeight() / 2);
    Pump(50);
    simulator.Text("Gamma");
    simulator.Char(WXK_RETURN);

    // If the wait runs out, the failure shows what text arrived, which tells lost keys from a
    // search that did not run.
    ASSERT_TRUE(WaitFor([] { return FoundListBox->GetCount() == 1; })) << Rf()->SearchText->GetValue();
    EXPECT_EQ(FoundListBox->GetString(0), "Gamma");
    EXPECT_EQ(EntryItem(FoundListBox, 0), Cz("Gamma"));
}

TEST_F(SearchWindowTest, CtrlFLeadsStraightIntoTheSearchText)
{
    // Ctrl+F pressed on the main window: what is typed then replaces the
    // earlier search text, and Enter searches.
    Rf()->SearchText->SetValue("earlier");
    // The focus goes to the tree first, so that Ctrl+F is received by the main window and not by
    // the search window.
    frame->Raise();
    CzTree->SetFocus();
    ASSERT_TRUE(WaitFor([] { return wxWindow::FindFocus() == CzTree; }));
    wxUIActionSimulator simulator;
    const wxRect tree = CzTree->GetScreenRect();
    simulator.MouseMove(tree.GetLeft() + tree.GetWidth() / 2, tree.GetTop() + tree.GetHeight() / 2);
    Pump(50);
    simulator.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    // A combo box may keep the focus itself or hand it to an inner text control, depending on the
    // platform, so either is accepted.
    EXPECT_TRUE(WaitFor([this] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == Rf()->SearchText || focus->GetParent() == Rf()->SearchText);
    })) << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"no focus");
    Pump(100);

    // The old text has to be selected at this point. If it were not, the keys would be added to
    // it, giving something like earlierGamma, and nothing would be found.
    simulator.Text("Gamma");
    simulator.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([] { return FoundListBox->GetCount() == 1; })) << Rf()->SearchText->GetValue();
    EXPECT_EQ(Rf()->SearchText->GetValue(), "Gamma");
    EXPECT_EQ(ListTexts(FoundListBox), Texts{"Gamma"});
}

// A list scrolled down before a search has to start at its first entry afterwards, with that entry
// fully visible.
TEST_F(SearchWindowTest, NewFindShowsTheListFromItsFirstEntry)
{
    std::string text, other;
    // The two files share no label: 300 headings from H1000 to H1299 in one, 300 from N1000 to
    // N1299 in the other.
    for (int i = 0; i < 300; ++i)
    {
        text += "^_H" + std::to_string(1000 + i) + "\n";
        other += "^_N" + std::to_string(1000 + i) + "\n";
    }
    LoadLines(text);
    const wxString otherFile = ToWx(temp.Write("other.kzv", other));
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    // Where the entry at the top edge of the list ends: a list scrolled
    // part of a row shows less of it.
    auto topEntryEnd = [] {
        // Walks down pixel by pixel until another entry is hit and returns that height, or -1 if
        // the top entry fills the whole view.
        const int top = FoundListBox->EntryAt(wxPoint(5, 0));
        for (int y = 1; y < FoundListBox->RowsWindow()->GetClientSize().GetHeight(); ++y)
            if (FoundListBox->EntryAt(wxPoint(5, y)) != top)
                return y;
        return -1;
    };

    Find("H*");
    Pump(200);
    ASSERT_EQ(FoundListBox->EntryAt(wxPoint(5, 0)), 0);
    // Measured on a fresh, unscrolled list, this is the height of one full row and the standard
    // for the checks in the loop.
    const int rowEnd = topEntryEnd();
    // Rules out -1, which could otherwise equal a later -1 and make the comparison pass without
    // meaning.
    ASSERT_GT(rowEnd, 0);
    // H1* matches all 300 headings. Narrow then finds each listed heading once, again 300. The
    // comparison takes a file path as its search text and reports 300 headings of each file that
    // the other lacks, 600 in all. It comes last because Narrow needs search results to work on.
    const struct
    {
        int Mode;
        wxString SearchText;
        unsigned Entries;
    } finds[] = {{ListMode_Replace, "H1*", 300}, {ListMode_Narrow, "H1*", 300},
                 {ListMode_CompareWithFile, otherFile, 600}};
    for (const auto& [mode, searchText, entries] : finds)
    {
        // Scrolled to the last entry with the keyboard, as a user does.
        ClickFirstLine(FoundListBox);
        // The click also gives the list the focus, so the End key reaches it.
        ASSERT_TRUE(WaitFor([] { return FoundListBox->GetSelection() == 0; }));
        wxUIActionSimulator().Char(WXK_END);
        // The list must really have scrolled, or finding it at the top afterwards would prove
        // nothing.
        ASSERT_TRUE(WaitFor([] { return FoundListBox->GetTopItem() > 0; }));
        Pump(100);

        Find(searchText, mode);
        Pump(200);
        EXPECT_EQ(FoundListBox->GetCount(), entries) << mode;
        EXPECT_EQ(FoundListBox->EntryAt(wxPoint(5, 0)), 0) << mode;
        // Entry 0 can be at the top edge and still be cut off by a partial scroll, in which case
        // its visible end would lie higher than rowEnd.
        EXPECT_EQ(topEntryEnd(), rowEnd) << mode;
    }
}

TEST_F(SearchWindowTest, RemoveFromListsDropsTheEntriesOfAnItem)
{
    const wxTreeItemId alpha = Cz("Alpha"), beta = Cz("Beta"), gamma = Cz("Gamma");
    // Alpha has two entries side by side and one further down, and one entry names no heading, so
    // a removal has to deal with neighbours, gaps and invalid items.
    auto fill = [&](ResultList* list) {
        list->Clear();
        list->Append("a1", alpha);
        list->Append("a2", alpha);
        list->Append("b", beta);
        list->Append("none");
        list->Append("a3", alpha);
        list->Append("g", gamma);
    };
    fill(FoundListBox);
    fill(HistoryListBox);
    for (const wxTreeItemId& item : {alpha, beta, gamma})
        EXPECT_TRUE(IsListed(item));
    EXPECT_FALSE(IsListed(Cz("Alpha child")));
    // An invalid item does not count as listed, although the entry "none" carries one.
    EXPECT_FALSE(IsListed(wxTreeItemId()));
    // The selection stays on its entry as those before it go.
    FoundListBox->SetSelection(2);
    // This selection is on a2, an entry about to be removed, while the one in the result list is
    // on b, which stays.
    HistoryListBox->SetSelection(1);

    // Adjacent entries of the removed item all go; the others keep their order.
    RemoveFromLists(alpha);
    for (ResultList* list : {FoundListBox, HistoryListBox})
    {
        EXPECT_EQ(ListTexts(list), (Texts{"b", "none", "g"}));
        EXPECT_EQ(Items(list), (std::vector<wxTreeItemId>{beta, {}, gamma}));
    }
    EXPECT_FALSE(IsListed(alpha));
    EXPECT_TRUE(IsListed(beta));
    // Entry b was at position 2 and both entries before it went, so it is now at 0 and still
    // selected.
    EXPECT_EQ(FoundListBox->GetSelection(), 0);
    // The row's own state is checked as well, since it could differ from the position the list
    // remembers.
    EXPECT_EQ(FoundListBox->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    // The selected entry itself was removed, so nothing is selected; the selection does not pass
    // to a neighbour.
    EXPECT_EQ(HistoryListBox->GetSelection(), wxNOT_FOUND);

    // An item no entry names leaves both lists alone; an entry appended
    // later is known at once.
    RemoveFromLists(alpha);
    EXPECT_EQ(ListTexts(FoundListBox), (Texts{"b", "none", "g"}));
    HistoryListBox->Append("a4", alpha);
    EXPECT_TRUE(IsListed(alpha));
    {
        // Collected and done when the batch ends.
        const ListRemovalBatch batch;
        RemoveFromLists(beta);
        RemoveFromLists(alpha);
        // Inside the batch the entries are still there. At the closing brace b and a4 go together,
        // and the entry without a heading stays.
        EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"b", "none", "g", "a4"}));
    }
    EXPECT_EQ(ListTexts(FoundListBox), (Texts{"none", "g"}));
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"none", "g"}));
    EXPECT_EQ(Items(HistoryListBox), (std::vector<wxTreeItemId>{{}, gamma}));
}

TEST_F(SearchWindowTest, DeletingAHeadingDropsItsEntriesAndThoseOfItsSubtree)
{
    Rf()->SearchText->SetValue("*");
    PressSearchButton(ID_FindButton);
    ASSERT_EQ(ListTexts(FoundListBox), (Texts{"Alpha", "Alpha child", "Alpha grandchild", "Beta", "Gamma"}));
    // Mixes the headings of the subtree with the others and visits the grandchild twice, so the
    // removal has to find several scattered history lines.
    for (int i : {0, 3, 2, 1, 4, 2})
        SelectEntry(FoundListBox, i);
    ASSERT_EQ(ListTexts(HistoryListBox),
              (Texts{"Alpha", "Beta", "Alpha grandchild", "Alpha child", "Gamma", "Alpha grandchild"}));

    // Answers the confirmation dialog with yes; a modal dialog without an answer would hold up the
    // test.
    wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz("Alpha child")), wxExpectModal<wxMessageDialog>(wxYES));
    ASSERT_FALSE(Cz("Alpha child").IsOk());

    EXPECT_EQ(ListTexts(FoundListBox), (Texts{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Items(FoundListBox), (std::vector<wxTreeItemId>{Cz("Alpha"), Cz("Beta"), Cz("Gamma")}));
    // The parent becomes current and is recorded after the survivors.
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Alpha", "Beta", "Gamma", "Alpha"}));
    // What is left still leads to its heading.
    SelectEntry(FoundListBox, 2);
    EXPECT_EQ(CzTree->GetSelection(), Cz("Gamma"));
}

TEST_F(SearchWindowTest, ClickedLinesGoToTheirHeadings)
{
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    Rf()->SetSize(400, 500);
    // Two searches leave Alpha out of the list, so it can serve as a starting point that no listed
    // entry leads to.
    Find("G*");
    Find("B*", ListMode_Add);
    ASSERT_EQ(ListTexts(FoundListBox), (Texts{"Beta", "Gamma"}));
    CzTree->SelectItem(Cz("Alpha"));
    // Cleared after Alpha was selected, because that selection adds a history line of its own.
    HistoryListBox->Clear();
    Pump(200);


    ClickFirstLine(FoundListBox);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetSelection() == Cz("Beta"); }));
    EXPECT_EQ(EnTree->GetSelection(), Rec("Beta")->EnId);
    EXPECT_EQ(ListTexts(HistoryListBox), Texts{"Beta"});

    // A heading selected directly in the tree is recorded too, not just one reached from the
    // result list.
    CzTree->SelectItem(Cz("Gamma"));
    ASSERT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Gamma"}));
    Rf()->Notebook->SetSelection(1);
    ASSERT_TRUE(WaitFor([] { return HistoryListBox->IsShownOnScreen(); }));
    Pump(200);
    ClickFirstLine(HistoryListBox);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetSelection() == Cz("Beta"); }));
    // Leaves time for a late history line to appear before the list is checked for being
    // unchanged.
    Pump(100);
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Gamma"}));
}

TEST_F(SearchWindowTest, ChoosingTheSelectedEntryAgainGoesToItsHeadingAgain)
{
    // GTK reports only changes of selection.
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([this] { return Rf()->IsShownOnScreen(); }));
    Rf()->SetSize(400, 500);
    Find("B*");
    Find("G*", ListMode_Add);
    ASSERT_EQ(ListTexts(FoundListBox), (Texts{"Beta", "Gamma"}));
    HistoryListBox->Clear();
    Pump(200);

    wxUIActionSimulator simulator;
    // Waits for the heading instead of checking at once, as simulated clicks and keys arrive
    // through the event loop.
    auto current = [this](const char* label) {
        return WaitFor([this, label] { return CzTree->GetSelection() == Cz(label); });
    };

    ClickFirstLine(FoundListBox);
    ASSERT_TRUE(current("Beta"));
    ASSERT_EQ(FoundListBox->GetSelection(), 0);
    // Another heading is chosen in the tree; the entry stays selected.
    CzTree->SelectItem(Cz("Alpha"));
    // The entry is already selected, so this click changes no selection in the list and still has
    // to lead back to Beta.
    ClickFirstLine(FoundListBox);
    EXPECT_TRUE(current("Beta"));
    EXPECT_EQ(EnTree->GetSelection(), Rec("Beta")->EnId);
    // ... and Enter on it does the same.
    CzTree->SelectItem(Cz("Alpha"));
    // The list has had the focus since the click, and selecting a tree item from code does not
    // take it away, so Enter goes to the list.
    simulator.Char(WXK_RETURN);
    EXPECT_TRUE(current("Beta"));
    // Three visits to Beta from the list alternate with two to Alpha in the tree, and each adds a
    // line.
    EXPECT_EQ(ListTexts(HistoryListBox), (Texts{"Beta", "Alpha", "Beta", "Alpha", "Beta"}));

    // Back to the same history entry, the common case.
    Rf()->Notebook->SetSelection(1);
    ASSERT_TRUE(WaitFor([] { return HistoryListBox->IsShownOnScreen(); }));
    Pump(200);
    CzTree->SelectItem(Cz("Gamma"));
    ClickFirstLine(HistoryListBox);
    ASSERT_TRUE(current("Beta"));
    ASSERT_EQ(HistoryListBox->GetSelection(), 0);
    CzTree->SelectItem(Cz("Gamma"));
    // Copied after the second selection of Gamma, so just the third one, further down, is missing
    // from it.
    const Texts history = ListTexts(HistoryListBox);
    ClickFirstLine(HistoryListBox);
    EXPECT_TRUE(current("Beta"));
    CzTree->SelectItem(Cz("Gamma"));
    simulator.Char(WXK_RETURN);
    EXPECT_TRUE(current("Beta"));
    // Going back adds nothing; only Gamma, chosen in the tree, was recorded.
    Texts expected = history;
    expected.push_back("Gamma");
    EXPECT_EQ(ListTexts(HistoryListBox), expected);
    EXPECT_TRUE(CzTree->RecordHistory);
}

TEST_F(SearchWindowTest, GoesAwayWithTheMainWindow)
{
    // The argument means the close is not forced, so it takes the same path as a user closing the
    // window.
    frame->Close(false);
    // A top-level window is destroyed later, from the event loop, and not inside Close(), hence
    // the wait.
    ASSERT_TRUE(WaitFor([] { return MainFrame == nullptr; }, 5000));
    // The globals have to be null by now; left as they were, they would point to destroyed
    // windows.
    EXPECT_EQ(ResultsFrame, nullptr);
    EXPECT_EQ(FoundListBox, nullptr);
    EXPECT_EQ(HistoryListBox, nullptr);
}
