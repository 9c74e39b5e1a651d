// The program under a Czech locale: the real main window speaks Czech, counts
// take the Czech plural forms, and the menus keep their shortcut keys.

#include "Harness.h"

#include "app/App.h"
#include "model/TreeSync.h"
#include "search/ResultsFrame.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <map>
#include <memory>
#include <set>

namespace
{

// The letter a label's "&" marks, upper case; 0 when it marks none.
wxChar Mnemonic(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.size(); ++i)
    {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return wxToupper(label[i + 1]);
        ++i; // "&&" is a plain "&"
    }
    return 0;
}

// Labels of a menu's entries with their text, submenus included.
void CollectItems(const wxMenu& menu, std::vector<wxMenuItem*>& items)
{
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator() || item->GetId() == wxID_NONE)
            continue;
        items.push_back(item);
        if (item->GetSubMenu())
            CollectItems(*item->GetSubMenu(), items);
    }
}

// Fails for a mnemonic that two entries of one menu share: the key then
// picks one of them at random.
void ExpectDistinctMnemonics(const wxMenu& menu)
{
    std::set<wxChar> seen;
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator() || item->GetId() == wxID_NONE)
            continue;
        if (const wxChar letter = Mnemonic(item->GetItemLabel()))
        {
            EXPECT_TRUE(seen.insert(letter).second) << item->GetItemLabel().utf8_string();
        }
        if (item->GetSubMenu())
            ExpectDistinctMnemonics(*item->GetSubMenu());
    }
}

} // namespace

class CzechLocaleTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        czech = std::make_unique<CzechSession>();
        Restart(wxString());
    }

    void TearDown() override
    {
        CloseMainWindow();
        czech.reset();
        EXPECT_EQ(wxGetTranslation("&File"), "&File") << "English is back for the tests that follow";
        MainWindowTest::TearDown();
    }

    std::unique_ptr<CzechSession> czech;
};

TEST_F(CzechLocaleTest, MainWindowSpeaksCzech)
{
    ASSERT_TRUE(czech->IsOk()) << "the locale cs_CZ.UTF-8 is missing: run scripts/install-deps.sh";
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(bar->GetMenuLabel(0).utf8_string(), "&Soubor");
    EXPECT_EQ(bar->GetMenuLabel(1).utf8_string(), "&Příkazy");
    EXPECT_EQ(bar->FindItem(ID_CopyLabel)->GetItemLabelText().utf8_string(), "Kopírovat název");
    EXPECT_EQ(ResultsFrame->GetTitle().utf8_string(), "Hledání/Historie");
    EXPECT_EQ(ResultsFrame->Notebook->GetPageText(1).utf8_string(), "Historie");
    const std::unique_ptr<wxMenu> menu(CzTreeWindow()->BuildContextMenu(CzTree->GetRootItem()));
    EXPECT_EQ(menu->FindItem(ID_CompleteAlso)->GetItemLabel().utf8_string(), "Doplnit „viz též“");

    // The program's title is never translated, the rest of the title is.
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c");
    CurrentDocument->SetModified(true);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "KZV Manager 0.5c - Bez názvu (změněno)");

    // Every command keeps its shortcut key.
    const std::map<int, std::string> shortcuts = {{ID_New, "Ctrl+N"},  {ID_Load, "Ctrl+L"},    {ID_Save, "Ctrl+S"},
                                               {ID_Exit, "Alt+X"},   {ID_Undo, "Ctrl+Z"},    {ID_CopyLabel, "Alt+C"},
                                               {ID_FindHistory, "Ctrl+F"}, {ID_SaveAs, ""}, {ID_FastDelete, ""}};
    for (const auto& [id, shortcut] : shortcuts)
    {
        const std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(id)->GetAccel());
        EXPECT_EQ((accel ? accel->ToString() : wxString()).utf8_string(), shortcut)
            << bar->FindItem(id)->GetItemLabel().utf8_string();
    }
}

TEST_F(CzechLocaleTest, CountsTakeTheCzechPluralForms)
{
    // 1, 2 to 4, and 0 or 5 and more each have a form of their own.
    const struct
    {
        const char* File;
        const char* Status;
    } loads[] = {
        {"", "0 řádků"},
        {"^_A\n", "1 řádek"},
        {"^_A\n^_B\n^_C\n^_D\n", "4 řádky"},
        {"^_A\n^_B\n^_C\n^_D\n^_E\n", "5 řádků"},
    };
    for (const auto& load : loads)
    {
        LoadLines(load.File);
        EXPECT_EQ(Status().utf8_string(), load.Status) << load.File;
    }

    // The noun agrees with the number of all descendants, the second one.
    LoadLines("^_One\n^.^_a\n^_Three\n^.^_a\n^.^.^_b\n^.^_c\n^_Five\n^.^_a\n^.^_b\n^.^_c\n^.^_d\n^.^.^_e\n");
    const struct
    {
        const char* Heading;
        const char* Status;
    } syncs[] = {
        {"One", "1/1 podřízené heslo"},
        {"Three", "2/3 podřízená hesla"},
        {"Five", "4/5 podřízených hesel"},
    };
    for (const auto& sync : syncs)
    {
        SynchronizeTrees(Cz(sync.Heading));
        EXPECT_EQ(Status().utf8_string(), sync.Status) << sync.Heading;
    }
}

TEST_F(CzechLocaleTest, MenuMnemonicsClashWithNoShortcut)
{
    wxMenuBar* bar = frame->GetMenuBar();
    std::vector<wxMenuItem*> items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        CollectItems(*bar->GetMenu(i), items);
    std::set<wxChar> altKeys;
    for (wxMenuItem* item : items)
    {
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetFlags() == wxACCEL_ALT)
            altKeys.insert(wxToupper(accel->GetKeyCode()));
    }
    EXPECT_EQ(altKeys, (std::set<wxChar>{'C', 'X'}));

    // Alt and a menu title's letter opens that menu: it must neither take
    // Alt-C or Alt-X nor be shared by two menus.
    std::set<wxChar> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        const wxChar letter = Mnemonic(bar->GetMenuLabel(i));
        EXPECT_NE(letter, 0) << bar->GetMenuLabel(i).utf8_string();
        EXPECT_EQ(altKeys.count(letter), 0u) << bar->GetMenuLabel(i).utf8_string();
        EXPECT_TRUE(titles.insert(letter).second) << bar->GetMenuLabel(i).utf8_string();
        ExpectDistinctMnemonics(*bar->GetMenu(i));
    }
    LoadLines("^_A^bB\n^.^_C\n^_B^bA\n");
    const std::unique_ptr<wxMenu> menu(CzTreeWindow()->BuildContextMenu(Cz("A")));
    ExpectDistinctMnemonics(*menu);
}

// The boxes in which the toolkit shows the log's errors and warnings are
// titled with the program's name, not the executable's.
TEST_F(CzechLocaleTest, MessageBoxesNameTheProgram)
{
    class Box : public wxExpectModalBase<wxMessageDialog, Box>
    {
    public:
        explicit Box(wxString& caption) : caption(caption) {}

    protected:
        int OnInvoked(wxMessageDialog* dialog) const override
        {
            caption = dialog->GetCaption();
            return wxID_OK;
        }

    private:
        wxString& caption;
    };

    wxLogGui boxes;
    wxLog* previous = wxLog::SetActiveTarget(&boxes);
    wxString error, warning;
    wxLogError("Soubor nelze otevřít.");
    wxTEST_DIALOG(boxes.Flush(), Box(error));
    wxLogWarning("Varování.");
    wxTEST_DIALOG(boxes.Flush(), Box(warning));
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(error.utf8_string(), "KZV Manager - chyba");
    EXPECT_EQ(warning.utf8_string(), "KZV Manager - varování");
}

// The recovery question of a thesaurus never saved is a sentence of its own,
// not a file's name put into the sentence about a file.
TEST_F(CzechLocaleTest, RecoveryQuestionOfANewThesaurus)
{
    ASSERT_TRUE(czech->IsOk()) << "the locale cs_CZ.UTF-8 is missing: run scripts/install-deps.sh";
    TreeCommand(ID_NewChild, CzTree->GetRootItem());
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() != nullptr; }));
    CzTree->GetEditControl()->SetValue("Prvni");
    CzTree->EndEditLabel(ChildrenOf(*CzTree, CzTree->GetRootItem()).front(), false);
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() == nullptr; }));
    ASSERT_TRUE(CurrentDocument->IsModified());
    // Stopped without the clean-exit path, as by a crash.
    frame->Close(true);
    ASSERT_TRUE(WaitFor([] { return MainFrame == nullptr; }, 5000));
    frame = nullptr;

    wxString message;
    wxTEST_DIALOG(frame = StartMainWindow(wxString()), MessageTakenDown(&message, wxID_NO));
    const std::string text = message.utf8_string();
    EXPECT_TRUE(text.starts_with("Byly nalezeny neuložené změny nového tezauru z ")) << text;
    EXPECT_NE(text.find(". Obnovit je?\n\n„Zahodit“ data pro obnovu smaže; to nelze vrátit zpět."), std::string::npos)
        << text;
    EXPECT_EQ(text.find("souboru"), std::string::npos) << text;
}
