// The export dialog and the two exports to the clipboard: the subtree export
// of the Czech tree's context menu and the search window's list export.

#include "Harness.h"

#include "core/FieldSelection.h"
#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "search/ResultsFrame.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>

#include <sys/wait.h>

namespace
{

// Texts with letters beyond ASCII, from this file's UTF-8.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}


// The six check boxes in the order of their flags' letters "_abcde" (the
// file's tags): Czech name, See, Also, then the English ones.
const int BoxIds[] = {ID_ExportCzLabel, ID_ExportCzSee, ID_ExportCzAlso,
                      ID_ExportEnLabel, ID_ExportEnSee, ID_ExportEnAlso};
const char BoxLetters[] = "_abcde";

wxCheckBox* Box(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxCheckBox);
}

// Letters of the ticked boxes.
std::string Ticked(wxWindow* dialog)
{
    std::string ticked;
    for (int i = 0; i < 6; ++i)
        if (Box(dialog, BoxIds[i])->GetValue())
            ticked += BoxLetters[i];
    return ticked;
}

wxTextCtrl* DepthField(wxWindow* dialog)
{
    return wxDynamicCast(dialog->FindWindow(ID_ExportDepth), wxTextCtrl);
}

wxStaticText* DepthLabel(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            return label;
    return nullptr;
}

// What the dialog showed when it opened.
struct Shown
{
    wxString Title;
    wxWindow* Parent = nullptr;
    std::string Ticked;
    wxString Depth;
    bool DepthEnabled = false;
    bool DepthLabelEnabled = false;
};

// Answers the export dialog as a user would: notes what it shows, ticks
// exactly the given boxes, types a depth and presses OK or Cancel. OK does
// what the dialog's OK button does: validate, then write the controls back.
class ExportAnswer : public wxExpectModalBase<ExportDialog, ExportAnswer>
{
public:
    explicit ExportAnswer(int answer, const char* ticks = nullptr, const char* depth = nullptr,
                          Shown* shown = nullptr)
        : answer(answer), ticks(ticks), depth(depth), shown(shown)
    {
    }

protected:
    int OnInvoked(ExportDialog* dialog) const override
    {
        dialog->InitDialog();
        if (shown)
        {
            shown->Title = dialog->GetTitle();
            shown->Parent = dialog->GetParent();
            shown->Ticked = Ticked(dialog);
            shown->Depth = DepthField(dialog)->GetValue();
            shown->DepthEnabled = DepthField(dialog)->IsEnabled();
            shown->DepthLabelEnabled = DepthLabel(dialog)->IsEnabled();
        }
        if (ticks)
            for (int i = 0; i < 6; ++i)
                Box(dialog, BoxIds[i])->SetValue(std::string(ticks).find(BoxLetters[i]) != std::string::npos);
        if (depth)
            DepthField(dialog)->ChangeValue(depth);
        if (answer == wxID_OK)
        {
            EXPECT_TRUE(dialog->Validate());
            EXPECT_TRUE(dialog->TransferDataFromWindow());
        }
        return answer;
    }

private:
    int answer;
    const char* ticks;
    const char* depth;
    Shown* shown;
};

// The clipboard as another program reads it, with xclip, and xclip's exit
// status. A read inside the program is answered without the display, so
// only this shows what the program offers to others. The program answers
// while the test waits.
struct OtherProgramsRead
{
    std::string Text;
    int Status = -1;
};

OtherProgramsRead ReadClipboardAsOtherProgram()
{
    auto reading = std::async(std::launch::async, [] {
        OtherProgramsRead read;
        FILE* pipe = popen("xclip -selection clipboard -o 2>/dev/null", "r");
        if (!pipe)
            return read;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            read.Text.append(buffer, n);
        const int status = pclose(pipe);
        read.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return read;
    });
    EXPECT_TRUE(WaitFor([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    return reading.get();
}

// Clicks the middle of a control with the simulated mouse.
void Click(wxUIActionSimulator& sim, wxWindow* control)
{
    sim.MouseMove(control->GetScreenRect().GetLeft() + 8,
                  control->GetScreenRect().GetTop() + control->GetScreenRect().GetHeight() / 2);
    Pump(30);
    sim.MouseClick();
}

const char* const Example = "^_Cz0^cEn0\n"
                            "^.^_Cz1^cEn1^aa^ab^bc^ed\n"
                            "^.^.^_Cz11^cEn11\n"
                            "^.^_Cz2^cEn2\n"
                            "^.^.^_Cz21^cEn21\n"
                            "^.^.^_Cz22^cEn22\n"
                            "^_Ostatní^cOtherEn^ax\n";

} // namespace

class ExportTest : public DialogFreeTest
{
protected:
    void SetUp() override
    {
        DialogFreeTest::SetUp();
        LoadLines(Example);
        WriteClipboard("untouched");
    }

    // For the tests that show the real dialog.
    void LetDialogsThrough()
    {
        refuse.Stop();
    }

    static void FillResults(const std::vector<std::pair<wxString, wxTreeItemId>>& entries)
    {
        FoundListBox->Clear();
        for (const auto& [text, item] : entries)
        {
            if (item.IsOk())
                FoundListBox->Append(text, item);
            else
                FoundListBox->Append(text);
        }
    }
};

TEST_F(ExportTest, DialogLayout)
{
    FieldSelection selection;
    wxString depth = "0";
    ExportDialog dialog(selection, true, depth, frame, "Title");
    EXPECT_EQ(dialog.GetId(), ID_ExportDialog);
    EXPECT_EQ(dialog.GetTitle(), "Title");
    EXPECT_EQ(dialog.GetSize(), wxSize(230, 200));
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog.HasFlag(wxCAPTION));
    EXPECT_TRUE(dialog.HasFlag(wxSYSTEM_MENU));

    struct Control
    {
        int Id;
        wxString Label;
        wxPoint Position;
        int Width; // -1: the control's own
    };
    const Control controls[] = {
        {ID_ExportCzLabel, "Name", {20, 10}, -1},  {ID_ExportEnLabel, "Name", {120, 10}, -1},
        {ID_ExportCzSee, "See", {20, 40}, -1},     {ID_ExportEnSee, "See", {120, 40}, -1},
        {ID_ExportCzAlso, "See Also", {20, 70}, -1}, {ID_ExportEnAlso, "See Also", {120, 70}, -1},
        {wxID_ANY, "Depth", {20, 100}, -1},        {ID_ExportDepth, "", {120, 100}, 70},
        {wxID_OK, "OK", {20, 130}, 90},            {wxID_CANCEL, "Cancel", {120, 130}, 90},
    };
    // Creation order is the keyboard order.
    const wxWindowList& children = dialog.GetChildren();
    ASSERT_EQ(children.size(), std::size(controls));
    size_t i = 0;
    for (const wxWindow* child : children)
    {
        const Control& c = controls[i++];
        if (c.Id != wxID_ANY)
        {
            EXPECT_EQ(child->GetId(), c.Id) << i;
        }
        EXPECT_EQ(child->GetLabel(), c.Label) << i;
        EXPECT_EQ(child->GetPosition(), c.Position) << i;
        if (c.Width > 0)
        {
            EXPECT_EQ(child->GetSize().GetWidth(), c.Width) << i;
        }
    }
    const auto* numeric = wxDynamicCast(DepthField(&dialog)->GetValidator(), wxTextValidator);
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->GetStyle(), wxFILTER_NUMERIC);

    // Each box carries its own flag, both ways.
    selection.CzSee = selection.EnAlso = true;
    depth = "7";
    dialog.InitDialog();
    EXPECT_EQ(Ticked(&dialog), "ae");
    EXPECT_EQ(DepthField(&dialog)->GetValue(), "7");
    for (const int id : {ID_ExportCzLabel, ID_ExportCzAlso, ID_ExportEnLabel, ID_ExportEnSee})
        Box(&dialog, id)->SetValue(true);
    Box(&dialog, ID_ExportCzSee)->SetValue(false);
    DepthField(&dialog)->ChangeValue("12");
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_TRUE(selection.CzLabel && !selection.CzSee && selection.CzAlso);
    EXPECT_TRUE(selection.EnLabel && selection.EnSee && selection.EnAlso);
    EXPECT_EQ(depth, "12");
}

TEST_F(ExportTest, SubtreeExportOfTheExample)
{
    Shown shown;
    wxTEST_DIALOG(TreeCommand(ID_TextExport, Cz("Cz0")), ExportAnswer(wxID_OK, "_cab", nullptr, &shown));
    EXPECT_EQ(shown.Title, "Export Parameters");
    EXPECT_EQ(shown.Parent, CzTree);
    EXPECT_EQ(shown.Ticked, "_");
    EXPECT_EQ(shown.Depth, "0");
    EXPECT_TRUE(shown.DepthEnabled);
    EXPECT_TRUE(shown.DepthLabelEnabled);
    EXPECT_EQ(ReadClipboard(), "Cz0/En0\n"
                               "+-- Cz1/En1; See: a,b; Also: c\n"
                               "|   \\-- Cz11/En11\n"
                               "\\-- Cz2/En2\n"
                               "    +-- Cz21/En21\n"
                               "    \\-- Cz22/En22\n");
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(ExportTest, SubtreeExportChoices)
{
    struct Case
    {
        const char* From;
        const char* Ticks;
        const char* Depth;
        const char* Expected;
    };
    const Case cases[] = {
        {"Cz0", "_", "1", "Cz0\n+-- Cz1\n\\-- Cz2\n"},
        {"Cz0", "_", "+1.5e2", "Cz0\n+-- Cz1\n\\-- Cz2\n"},
        {"Cz0", "_", "-1", "Cz0\n"},
        {"Cz0", "c", "", "En0\n+-- En1\n|   \\-- En11\n\\-- En2\n    +-- En21\n    \\-- En22\n"},
        {"Cz22", "_c", "0", "Cz22/En22\n"},
        {"Ostatní", "_ad", "0", "Ostatní; See: x\n"},
    };
    for (const Case& c : cases)
    {
        wxTEST_DIALOG(TreeCommand(ID_TextExport, Cz(U(c.From))), ExportAnswer(wxID_OK, c.Ticks, c.Depth));
        EXPECT_EQ(ReadClipboard(), U(c.Expected)) << c.From << " " << c.Ticks << " " << c.Depth;
    }
}

TEST_F(ExportTest, CancelOrNoFieldExportsNothingAndDefaultsComeBack)
{
    // Everything ticked, then Cancel; the next dialog starts from the defaults.
    wxTEST_DIALOG(TreeCommand(ID_TextExport, Cz("Cz0")), ExportAnswer(wxID_CANCEL, "_abcde", "3"));
    EXPECT_EQ(ReadClipboard(), "untouched");
    Shown shown;
    wxTEST_DIALOG(TreeCommand(ID_TextExport, Cz("Cz0")), ExportAnswer(wxID_OK, "", "0", &shown));
    EXPECT_EQ(shown.Ticked, "_");
    EXPECT_EQ(shown.Depth, "0");
    // OK with no box ticked exports nothing and says nothing.
    EXPECT_EQ(ReadClipboard(), "untouched");
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(ExportTest, ListExportWritesTheLineOfEachEntrysHeading)
{
    FillResults({{"a", Cz("Cz1")}, {"Cz2", Cz("Cz2")}, {U("žádné heslo"), {}}, {"b", Cz("Cz1")}});
    Shown shown;
    wxTEST_DIALOG(PressSearchButton(ID_ExportListButton), ExportAnswer(wxID_OK, "_ad", nullptr, &shown));
    EXPECT_EQ(shown.Title, "Export Parameters");
    EXPECT_EQ(shown.Parent, ResultsFrame);
    EXPECT_EQ(shown.Ticked, "_");
    EXPECT_EQ(shown.Depth, "");
    EXPECT_FALSE(shown.DepthEnabled);
    EXPECT_FALSE(shown.DepthLabelEnabled);
    // One line per entry in list order, no tree drawing; an entry that names
    // no heading gives its text.
    EXPECT_EQ(ReadClipboard(), U("Cz1; See: a,b\nCz2\nžádné heslo\nCz1; See: a,b\n"));

    wxTEST_DIALOG(PressSearchButton(ID_ExportListButton), ExportAnswer(wxID_CANCEL, "c"));
    EXPECT_EQ(ReadClipboard(), U("Cz1; See: a,b\nCz2\nžádné heslo\nCz1; See: a,b\n"));
}

TEST_F(ExportTest, ListExportOfAnEmptyListPutsAnEmptyText)
{
    // Other programs are given the empty text, not refused it.
    FoundListBox->Clear();
    wxTEST_DIALOG(PressSearchButton(ID_ExportListButton), ExportAnswer(wxID_OK));
    EXPECT_EQ(ReadClipboard(), "");
    const OtherProgramsRead read = ReadClipboardAsOtherProgram();
    EXPECT_EQ(read.Status, 0);
    EXPECT_EQ(read.Text, "");

    // Text again after the empty one.
    FillResults({{"a", Cz("Cz2")}});
    wxTEST_DIALOG(PressSearchButton(ID_ExportListButton), ExportAnswer(wxID_OK));
    EXPECT_EQ(ReadClipboard(), "Cz2\n");
    EXPECT_EQ(ReadClipboardAsOtherProgram().Text, "Cz2\n");
}

TEST_F(ExportTest, ChangeReportIsCopiedWithoutDialog)
{
    FillResults({{"Cz1: label changed", Cz("Cz1")}, {"Only in file: New heading", {}}, {U("  čudné ; text/"), {}}});
    ResultsFrame->CompareReport = true;
    PressSearchButton(ID_ExportListButton); // any dialog fails the test
    EXPECT_EQ(ReadClipboard(), U("Cz1: label changed\nOnly in file: New heading\n  čudné ; text/\n"));
}

TEST_F(ExportTest, ClipboardThatCannotBeOpenedIsReported)
{
    // A clipboard that another program holds.
    class HeldClipboard : public wxClipboard
    {
    public:
        bool Open() override { return false; }
    } held;
    CopyToClipboard("text", &held);
    EXPECT_EQ(log->Errors(), std::vector<wxString>{"Unable to open clipboard!"});
    EXPECT_EQ(ReadClipboard(), "untouched");
}

TEST_F(ExportTest, RealDialogWritesBackOnlyOnOk)
{
    // The dialog on screen, ticked with the mouse; Cancel, the title bar's
    // close and OK.
    LetDialogsThrough();
    for (const int ending : {wxID_CANCEL, wxID_CLOSE, wxID_OK})
    {
        FieldSelection selection;
        selection.CzLabel = true;
        wxString depth = "0";
        ExportDialog dialog(selection, true, depth, frame, "Export Parameters");
        bool ticked = false;
        DialogWatch watch([&](wxDialog* shown) {
            wxUIActionSimulator sim;
            Click(sim, Box(shown, ID_ExportEnAlso));
            ticked = WaitFor([&] { return Box(shown, ID_ExportEnAlso)->GetValue(); });
            if (ending == wxID_CLOSE)
                shown->Close(); // what the title bar's close button sends
            else
                Click(sim, shown->FindWindow(ending));
        });
        EXPECT_EQ(dialog.ShowModal(), ending == wxID_OK ? wxID_OK : wxID_CANCEL) << ending;
        EXPECT_TRUE(ticked) << ending;
        EXPECT_TRUE(selection.CzLabel);
        EXPECT_EQ(selection.EnAlso, ending == wxID_OK) << ending;
        EXPECT_FALSE(selection.CzSee || selection.CzAlso || selection.EnLabel || selection.EnSee);
        EXPECT_EQ(depth, "0");
    }
}

TEST_F(ExportTest, EnterConfirmsAsTheDefaultButton)
{
    // Enter in the depth field after typing, and Enter on a check box ticked
    // with the space bar: as in GTK's dialogs, Enter presses OK.
    LetDialogsThrough();
    for (const bool onBox : {false, true})
    {
        FieldSelection selection;
        selection.CzLabel = true;
        wxString depth = "0";
        ExportDialog dialog(selection, true, depth, frame, "Export Parameters");
        DialogWatch watch([&](wxDialog* shown) {
            wxUIActionSimulator sim;
            wxCheckBox* box = Box(shown, ID_ExportEnSee);
            wxTextCtrl* field = DepthField(shown);
            wxWindow* target = onBox ? static_cast<wxWindow*>(box) : field;
            target->SetFocus();
            ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == target; }));
            if (onBox)
            {
                sim.Char(' ');
                ASSERT_TRUE(WaitFor([&] { return box->GetValue(); }));
            }
            else
            {
                field->SelectAll();
                sim.Text("12");
                ASSERT_TRUE(WaitFor([&] { return field->GetValue() == "12"; }));
            }
            sim.Char(WXK_RETURN);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK) << onBox;
        EXPECT_EQ(depth, onBox ? "0" : "12");
        EXPECT_TRUE(selection.CzLabel);
        EXPECT_EQ(selection.EnSee, onBox);
    }
}

TEST_F(ExportTest, TextExportFromTheContextMenuWithMouseAndKeys)
{
    LetDialogsThrough();
    Pump(100);
    wxRect rect;
    ASSERT_TRUE(CzTree->GetBoundingRect(Cz(U("Ostatní")), rect, true));
    const wxPoint target = CzTree->ClientToScreen(wxPoint(rect.x + 5, rect.y + rect.height / 2));

    // The menu's mnemonic "e" chooses "Text &export"; in the dialog the
    // English name is ticked and OK pressed with the mouse.
    CzTree->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
        if (event.IsPopup())
            CzTree->CallAfter([] { wxUIActionSimulator().Char('e'); });
        event.Skip();
    });
    DialogWatch watch([&](wxDialog* dialog) {
        wxUIActionSimulator sim;
        Click(sim, Box(dialog, ID_ExportEnLabel));
        WaitFor([&] { return Box(dialog, ID_ExportEnLabel)->GetValue(); });
        Click(sim, dialog->FindWindow(wxID_OK));
    });
    wxUIActionSimulator sim;
    sim.MouseMove(target);
    Pump(50);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return watch.Closed; }, 8000));
    Pump(50);
    EXPECT_EQ(ReadClipboard(), U("Ostatní/OtherEn\n"));
}
