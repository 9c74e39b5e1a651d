// In-place label editing in both trees and the label lookup that keeps a
// label from naming two headings.

#include "Harness.h"

#include "core/ShortenedText.h"
#include "model/LabelLookup.h"
#include "model/TreeClasses.h"

#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

class LabelEditingTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LoadLines("^_Alpha^cOne\n"
                  "^.^_Beta^cTwo\n"
                  "^_Gamma^cThree\n"
                  "^_Dup^cSame\n"
                  "^_Dup^cSame\n"
                  "^_lower^cMixed\n");
    }

    // Ends an edit of the Czech (czech true) or English item of a heading the
    // way the tree control reports it; gives true when the edit is accepted.
    bool EndEdit(bool czech, const wxTreeItemId& czItem, const wxString& label, bool cancelled = false)
    {
        wxTreeCtrl* tree = czech ? static_cast<wxTreeCtrl*>(CzTree) : static_cast<wxTreeCtrl*>(EnTree);
        const wxTreeItemId item = czech ? czItem : CzTree->Record(czItem)->EnId;
        wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, tree, item);
        event.SetLabel(label);
        event.SetEditCanceled(cancelled);
        tree->ProcessWindowEvent(event);
        return event.IsAllowed();
    }

    bool BeginEdit(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        wxTreeEvent event(wxEVT_TREE_BEGIN_LABEL_EDIT, tree, item);
        tree->ProcessWindowEvent(event);
        return event.IsAllowed();
    }

    bool TitleShowsModified() const { return frame->GetTitle().EndsWith(_(" (modified)")); }
};

TEST_F(LabelEditingTest, LinkToCzIdResolvesOnlyOneHeading)
{
    struct Case
    {
        const char* Text;
        bool Czech;
        const char* Expected; // Czech label of the heading found, or null
    };
    const Case cases[] = {
        {"", true, nullptr},
        {"", false, nullptr},
        {"Beta", true, "Beta"},
        {"Two", false, "Beta"},
        {"Two", true, nullptr},   // an English label is no Czech label
        {"Beta", false, nullptr},
        {"beta", true, nullptr},  // case counts
        {"Bet", true, nullptr},   // whole labels only
        {"Dup", true, nullptr},   // ambiguous counts as absent
        {"Same", false, nullptr},
        {"G*", true, "Gamma"},
        {"?lpha", true, "Alpha"},
        {"*a", true, nullptr},    // Alpha, Beta, Gamma
        {"/", true, nullptr},     // the root is never a heading
        {"/", false, nullptr},
    };
    for (const Case& c : cases)
    {
        const wxTreeItemId found = LinkToCzId(CzTree, c.Text, c.Czech);
        if (c.Expected)
            EXPECT_EQ(found, Cz(c.Expected)) << c.Text << (c.Czech ? " (Czech)" : " (English)");
        else
            EXPECT_FALSE(found.IsOk()) << c.Text << (c.Czech ? " (Czech)" : " (English)");
    }
}

TEST_F(LabelEditingTest, LinkToCzIdNeverCountsTheRoot)
{
    LoadLines("^_Only^cSole\n");
    // "*" matches the root's "/" too; were the root counted, the text would be ambiguous.
    EXPECT_EQ(LinkToCzId(CzTree, "*", true), Cz("Only"));
    EXPECT_EQ(LinkToCzId(CzTree, "*", false), Cz("Only"));
    LoadLines("");
    EXPECT_FALSE(LinkToCzId(CzTree, "*", true).IsOk());
}

TEST_F(LabelEditingTest, CzechRenamesAcceptedAndRefused)
{
    struct Case
    {
        const char* Label;
        bool Accepted;
    };
    const Case cases[] = {
        {"Gamma", false},  // another heading's label
        {"Beta", false},   // its own unchanged label
        {"G*", false},     // a pattern that names exactly one heading
        {"Dup", true},     // a label already on two headings resolves to nothing
        {"*a", true},      // a pattern that names several
        {"Z*", true},      // a pattern that names none
        {"Three", true},   // an English label of another heading
        {"gamma", true},   // differs only in case
        {"Delta", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        LoadLines("^_Alpha^cOne\n^.^_Beta^cTwo\n^_Gamma^cThree\n^_Dup\n^_Dup\n");
        const wxTreeItemId beta = Cz("Beta");
        log->Clear();
        const wxString statusBefore = Status();

        EXPECT_EQ(EndEdit(true, beta, c.Label), c.Accepted);
        const ItemData* record = CzTree->Record(beta);
        if (c.Accepted)
        {
            EXPECT_EQ(record->CzLabel, c.Label);
            EXPECT_TRUE(CurrentDocument->IsModified());
            EXPECT_TRUE(TitleShowsModified()) << frame->GetTitle();
            EXPECT_EQ(Status(), statusBefore);
        }
        else
        {
            EXPECT_EQ(record->CzLabel, "Beta");
            EXPECT_EQ(CzTree->GetItemText(beta), "Beta");
            EXPECT_FALSE(CurrentDocument->IsModified());
            EXPECT_FALSE(TitleShowsModified()) << frame->GetTitle();
            EXPECT_EQ(Status(), wxString::Format(_("Item %s exists"), c.Label));
        }
        EXPECT_EQ(record->EnLabel, "Two");
    }
}

TEST_F(LabelEditingTest, EnglishRenamesAreCheckedAgainstEnglishLabels)
{
    const wxTreeItemId beta = Cz("Beta");
    const ItemData* record = CzTree->Record(beta);

    EXPECT_FALSE(EndEdit(false, beta, "Three"));
    EXPECT_EQ(Status(), wxString::Format(_("Item %s exists"), "Three"));
    EXPECT_EQ(record->EnLabel, "Two");
    EXPECT_EQ(EnTree->GetItemText(record->EnId), "Two");
    EXPECT_FALSE(CurrentDocument->IsModified());

    EXPECT_FALSE(EndEdit(false, beta, "Two")); // unchanged
    EXPECT_EQ(record->EnLabel, "Two");

    // The same text as a Czech label of another heading is free in English.
    EXPECT_TRUE(EndEdit(false, beta, "Gamma"));
    EXPECT_EQ(record->EnLabel, "Gamma");
    EXPECT_EQ(record->CzLabel, "Beta");
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(TitleShowsModified()) << frame->GetTitle();

    EXPECT_TRUE(EndEdit(false, Cz("Alpha"), "Same")); // on two headings already
    EXPECT_EQ(Rec("Alpha")->EnLabel, "Same");
}

TEST_F(LabelEditingTest, EmptyCancelledAndCaretLabelsChangeNothing)
{
    const wxTreeItemId beta = Cz("Beta");
    const ItemData* record = CzTree->Record(beta);
    for (bool czech : {true, false})
    {
        SCOPED_TRACE(czech ? "Czech" : "English");
        log->Clear();
        EXPECT_FALSE(EndEdit(czech, beta, ""));
        EXPECT_TRUE(log->Texts(wxLOG_Status).empty());

        EndEdit(czech, beta, "Cancelled", true);

        EXPECT_FALSE(EndEdit(czech, beta, "A^b"));
        ASSERT_EQ(log->Texts(wxLOG_Status).size(), 1u);
        EXPECT_NE(log->Texts(wxLOG_Status)[0].find("^"), wxString::npos) << log->Texts(wxLOG_Status)[0];

        EXPECT_EQ(record->CzLabel, "Beta");
        EXPECT_EQ(record->EnLabel, "Two");
        EXPECT_FALSE(CurrentDocument->IsModified());
        EXPECT_TRUE(log->Errors().empty());
    }
}

TEST_F(LabelEditingTest, RootCannotBeEditedInEitherTree)
{
    EXPECT_FALSE(BeginEdit(CzTree, CzTree->GetRootItem()));
    EXPECT_FALSE(BeginEdit(EnTree, EnTree->GetRootItem()));
    EXPECT_TRUE(BeginEdit(CzTree, Cz("Beta")));
    EXPECT_TRUE(BeginEdit(EnTree, Rec("Beta")->EnId));

    // The tree's own editing gesture gets no edit control for the root.
    EXPECT_EQ(CzTree->EditLabel(CzTree->GetRootItem()), nullptr);
    EXPECT_EQ(EnTree->EditLabel(EnTree->GetRootItem()), nullptr);
    EXPECT_EQ(CzTree->GetItemText(CzTree->GetRootItem()), "/");
    EXPECT_EQ(EnTree->GetItemText(EnTree->GetRootItem()), "/");
}

class LabelTypingTest : public LabelEditingTest
{
protected:
    // Starts an in-place edit of the item, replaces its text by typing and
    // ends it with the given key.
    void TypeLabel(wxTreeCtrl* tree, const wxTreeItemId& item, const char* text, int endKey)
    {
        wxUIActionSimulator simulator;
        // Without a window manager keys go to the window under the pointer.
        const wxRect rect = tree->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
        frame->Raise();
        tree->SetFocus();
        Pump(200);

        wxWeakRef<wxTextCtrl> edit = tree->EditLabel(item);
        ASSERT_TRUE(edit);
        ASSERT_TRUE(WaitFor([&edit] { return !edit || edit->HasFocus(); }));
        ASSERT_TRUE(edit) << "the edit ended before any key was pressed";
        edit->SelectAll();
        simulator.Text(text);
        simulator.Char(endKey);
    }
};

TEST_F(LabelTypingTest, TypedLabelEndedWithEnterRenamesTheHeading)
{
    const wxTreeItemId gamma = Cz("Gamma");
    ItemData* record = CzTree->Record(gamma);
    TypeLabel(CzTree, gamma, "Omega", WXK_RETURN);

    ASSERT_TRUE(WaitFor([record] { return record->CzLabel == "Omega"; })) << record->CzLabel;
    EXPECT_TRUE(WaitFor([&] { return CzTree->GetItemText(gamma) == "Omega"; })) << CzTree->GetItemText(gamma);
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_TRUE(TitleShowsModified());
    EXPECT_EQ(LinkToCzId(CzTree, "Omega", true), gamma);
}

TEST_F(LabelTypingTest, TypedTakenLabelIsRefusedAndEscapeChangesNothing)
{
    const wxTreeItemId gamma = Cz("Gamma");
    ItemData* record = CzTree->Record(gamma);

    TypeLabel(EnTree, record->EnId, "One", WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return Status() == wxString::Format(_("Item %s exists"), "One"); })) << Status();
    Pump(100);
    EXPECT_EQ(record->EnLabel, "Three");
    EXPECT_EQ(EnTree->GetItemText(record->EnId), "Three");
    EXPECT_FALSE(CurrentDocument->IsModified());
    // A refused edit stays open for another try; give it up.
    if (EnTree->GetEditControl())
        EnTree->EndEditLabel(record->EnId, true);
    Pump(100);
    EXPECT_EQ(record->EnLabel, "Three");

    TypeLabel(CzTree, gamma, "Free", WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return CzTree->GetEditControl() == nullptr; }));
    Pump(100);
    EXPECT_EQ(record->CzLabel, "Gamma");
    EXPECT_EQ(CzTree->GetItemText(gamma), "Gamma");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

// A label longer than the trees show is edited whole: the shortened text in
// the tree must never become the label.
class LongLabelEditingTest : public LabelEditingTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (int i = 0; i < 1200; ++i)
        {
            longCz += "Ř";
            longEn += "e";
        }
        longCz += "konec";
        longEn += "end";
        LoadLines("^_Short^cS\n^_" + longCz + "^c" + longEn + "\n");
        Pump(100);
    }

    std::string longCz;
    std::string longEn;
};

TEST_F(LongLabelEditingTest, EditBoxHoldsTheWholeLabel)
{
    struct Case
    {
        const char* Name;
        bool Czech;
        bool SlowClick; // otherwise F2
    };
    const Case cases[] = {
        {"Czech tree, F2", true, false},
        {"English tree, F2", false, false},
        {"Czech tree, slow second click", true, true},
    };
    const wxTreeItemId czItem = Cz(wxString::FromUTF8(longCz));
    ASSERT_TRUE(czItem.IsOk());
    ItemData* record = CzTree->Record(czItem);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        wxTreeCtrl* tree = c.Czech ? static_cast<wxTreeCtrl*>(CzTree) : static_cast<wxTreeCtrl*>(EnTree);
        const wxTreeItemId item = c.Czech ? czItem : record->EnId;
        const std::string before((c.Czech ? record->CzLabel : record->EnLabel).View());
        ASSERT_TRUE(tree->GetItemText(item).EndsWith(wxString::FromUTF8("…")));

        FocusOn(tree, item);
        wxUIActionSimulator sim;
        if (c.SlowClick)
        {
            ClickItemLabel(tree, item);
            Pump(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 200);
            ClickItemLabel(tree, item);
        }
        else
            sim.Char(WXK_F2);
        ASSERT_TRUE(WaitFor([&] { return tree->GetEditControl() && tree->GetEditControl()->HasFocus(); }));
        EXPECT_EQ(tree->GetEditControl()->GetValue().utf8_string(), before);

        sim.Char(WXK_END);
        sim.Text("x");
        sim.Char(WXK_RETURN);
        const RecordText& stored = c.Czech ? record->CzLabel : record->EnLabel;
        EXPECT_TRUE(WaitFor([&] { return stored.View() == before + "x"; }))
            << stored.View().size() << " bytes: " << stored.View().substr(0, 40);
        // The tree goes on showing the label shortened.
        EXPECT_TRUE(WaitFor([&] { return tree->GetItemText(item) == ShortenedText(before + "x"); }));
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_TRUE(log->Errors().empty());
        CurrentDocument->SetModified(false);
    }
}

TEST_F(LongLabelEditingTest, UnchangedLongLabelIsNoEdit)
{
    const wxTreeItemId item = Cz(wxString::FromUTF8(longCz));
    FocusOn(CzTree, item);
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(WaitFor([&] { return CzTree->GetEditControl() && CzTree->GetEditControl()->HasFocus(); }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return CzTree->GetEditControl() == nullptr; }));
    Pump(100);
    EXPECT_EQ(CzTree->Record(item)->CzLabel.View(), longCz);
    EXPECT_EQ(CzTree->GetItemText(item), ShortenedText(longCz));
    EXPECT_FALSE(CurrentDocument->IsModified());
}

TEST_F(LongLabelEditingTest, LabelBeyondTheEditBoxIsNotEdited)
{
    // GTK's edit box holds up to 65,534 bytes of UTF-8; a longer label would
    // be cut, so it is not put into editing at all.
    const std::string fits = std::string(65532, 'a') + "Ř";
    const std::string tooLong = std::string(65533, 'b') + "Ř";
    LoadLines("^_" + fits + "\n^_" + tooLong + "\n");
    const std::vector<wxTreeItemId> headings = ChildrenOf(*CzTree, CzTree->GetRootItem());
    ASSERT_EQ(headings.size(), 2u);
    const wxTreeItemId fitting = headings[0];
    const wxTreeItemId refused = headings[1];

    FocusOn(CzTree, fitting);
    wxUIActionSimulator().Char(WXK_F2);
    ASSERT_TRUE(WaitFor([&] { return CzTree->GetEditControl() && CzTree->GetEditControl()->HasFocus(); }));
    EXPECT_EQ(CzTree->GetEditControl()->GetValue().utf8_string(), fits);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return CzTree->GetEditControl() == nullptr; }));

    FocusOn(CzTree, refused);
    wxUIActionSimulator().Char(WXK_F2);
    ASSERT_TRUE(WaitFor([this] { return Status() == _("The label is too long to be edited in the tree"); })) << Status();
    Pump(100);
    EXPECT_EQ(CzTree->GetEditControl(), nullptr);
    EXPECT_EQ(CzTree->Record(refused)->CzLabel.View(), tooLong);
    EXPECT_FALSE(CurrentDocument->IsModified());
}
