// The main window's layout as a user sees it: under a real window manager
// (openbox), which sizes the window in steps of its own after it is shown,
// and without one. The trees and the panels open in their shares and keep
// them through resizing, and GTK reports no fault on the error output.
#include "Harness.h"

#include "panels/SeeAlsoTextCtrl.h"

#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// openbox on the test's display: started, and waited for until it manages
// windows; stopped, and waited for until it no longer does.
class WindowManager
{
public:
    WindowManager()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
        {
            ADD_FAILURE() << "no display";
            return;
        }
        // On a desktop's display its own window manager serves as well.
        if (Managing())
        {
            started = true;
            return;
        }
        // Its complaints about missing menus and themes stay out of the
        // error output, which the tests read for GTK's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
        if (posix_spawnp(&pid, "openbox", &actions, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        started = pid != 0 && WaitFor([this] { return Managing(); }, 10000);
    }

    ~WindowManager()
    {
        if (pid != 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            // The windows go back to the bare display.
            WaitFor([this] { return !Managing(); }, 5000);
        }
        if (display)
            XCloseDisplay(display);
    }

    bool Started() const { return started; }

private:
    // A window manager is the one client that redirects the root window's
    // substructure to itself.
    bool Managing() const
    {
        XWindowAttributes attributes;
        return display && XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) &&
               (attributes.all_event_masks & SubstructureRedirectMask) != 0;
    }

    Display* display = nullptr;
    pid_t pid = 0;
    bool started = false;
};

// What the process writes to its error output while it lives, kept in a
// file and handed on to the real error output at the end.
class ErrorOutput
{
public:
    ErrorOutput() : file(std::tmpfile())
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        dup2(fileno(file), STDERR_FILENO);
    }
    ~ErrorOutput()
    {
        Restore();
        std::fclose(file);
    }
    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file);
        char buffer[4096];
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
            text.append(buffer, n);
        return text;
    }

private:
    void Restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }

    FILE* file;
    int saved = -1;
};

wxSplitterWindow* Splitter(int id)
{
    return wxDynamicCast(wxWindow::FindWindowById(id, MainFrame), wxSplitterWindow);
}

// The sizes of the trees and the panels, as the splitters lay them out.
struct Layout
{
    // Where the splitters are on the screen: a window manager may place the
    // window after it is shown.
    wxPoint Place;
    wxSize Outer, CzTree, EnTree, CzAlso, CzSee, EnAlso, EnSee;

    static Layout Now()
    {
        return {Splitter(ID_OuterSplitter)->GetScreenPosition(),
                Splitter(ID_OuterSplitter)->GetClientSize(),
                ::CzTree->GetSize(),
                ::EnTree->GetSize(),
                MainFrame->CzAlsoPanel->GetSize(),
                MainFrame->CzSeePanel->GetSize(),
                MainFrame->EnAlsoPanel->GetSize(),
                MainFrame->EnSeePanel->GetSize()};
    }
    bool operator==(const Layout&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Layout& l)
{
    auto size = [&](const char* name, const wxSize& s) { out << name << " " << s.x << "x" << s.y << ", "; };
    size("splitters", l.Outer);
    size("Czech tree", l.CzTree);
    size("English tree", l.EnTree);
    size("Czech Also", l.CzAlso);
    size("Czech See", l.CzSee);
    size("English Also", l.EnAlso);
    size("English See", l.EnSee);
    return out;
}

// Waits until the layout has not changed for a while: a window manager
// answers a resize in several steps.
Layout SettledLayout()
{
    Layout last = Layout::Now();
    int still = 0;
    for (int round = 0; round < 100 && still < 8; ++round)
    {
        Pump(40);
        const Layout now = Layout::Now();
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// The trees share the width in halves, and each pair of panels its tree's
// width; a tree has about two thirds of the height. The sashes and the
// borders take a few pixels.
void ExpectShares(const Layout& l, const char* when)
{
    SCOPED_TRACE(when);
    // The splitters fill the window above the status bar.
    EXPECT_EQ(l.Outer, MainFrame->GetClientSize()) << l;
    const int sash = Splitter(ID_OuterSplitter)->GetSashSize();
    const int half = (l.Outer.x - sash) / 2;
    const int tolerance = 4;
    EXPECT_GT(half, 100) << l;
    for (const wxSize& tree : {l.CzTree, l.EnTree})
    {
        EXPECT_NEAR(tree.x, half, tolerance) << l;
        EXPECT_NEAR(tree.y, l.Outer.y * 2 / 3, 2 * tolerance) << l;
    }
    for (const wxSize& panel : {l.CzAlso, l.CzSee, l.EnAlso, l.EnSee})
    {
        EXPECT_NEAR(panel.x, (half - sash) / 2, tolerance) << l;
        EXPECT_NEAR(panel.y, l.Outer.y / 3, 2 * tolerance) << l;
    }
}

// The main window built as the program builds it, with or without a window
// manager running on the display.
class WindowLayoutTest : public MainWindowTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
        {
            manager = std::make_unique<WindowManager>();
            ASSERT_TRUE(manager->Started()) << "openbox did not start (scripts/install-deps.sh installs it)";
        }
        errors = std::make_unique<ErrorOutput>();
        MainWindowTest::SetUp();
        // Shown by the window manager, which may take its time.
        ASSERT_TRUE(WaitFor([this] { return frame->IsShownOnScreen(); }, 5000));
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        if (errors)
        {
            const std::string text = errors->Text();
            std::fputs(text.c_str(), stderr);
            EXPECT_EQ(text.find("CRITICAL"), std::string::npos) << text;
            EXPECT_EQ(text.find("Gtk-WARNING"), std::string::npos) << text;
        }
        errors.reset();
        manager.reset();
    }

    // Resizes the main window as a user would, through the window manager
    // where one runs, and waits for it to take the size.
    void ResizeTo(const wxSize& size)
    {
        frame->SetSize(size);
        EXPECT_TRUE(WaitFor([&] { return frame->GetSize() == size; }, 5000))
            << "the window is " << frame->GetSize().x << "x" << frame->GetSize().y;
    }

    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<ErrorOutput> errors;
};

TEST_P(WindowLayoutTest, TreesAndPanelsOpenAndStayInTheirShares)
{
    ExpectShares(SettledLayout(), "opened");
    ResizeTo(wxSize(1100, 850));
    ExpectShares(SettledLayout(), "made bigger");
    ResizeTo(wxSize(560, 420));
    ExpectShares(SettledLayout(), "made smaller");
    ResizeTo(wxSize(800, 600));
    ExpectShares(SettledLayout(), "back to the start size");
}

// A sash the user has moved gives its panes new shares, which a resize
// keeps. The move ends as the splitter ends a drag of the sash: the sash at
// its new place, and the splitter's notice of it.
TEST_P(WindowLayoutTest, MovedSashKeepsItsShareThroughResizing)
{
    wxSplitterWindow* outer = Splitter(ID_OuterSplitter);
    const Layout opened = SettledLayout();
    const int sash = outer->GetSashSize();
    const int moved = (opened.Outer.x - sash) / 4;
    if (!GetParam())
    {
        // Dragged with the real mouse: pressed on the sash, the splitter
        // takes the mouse, and lets it go where the button is released.
        // (Under openbox, after the window was managed anew, the press
        // reached the sash only now and then; there the drag's end is sent
        // as the splitter sends it.)
        const int y = outer->GetClientSize().y / 2;
        const wxPoint start = outer->ClientToScreen(wxPoint(outer->GetSashPosition() + sash / 2, y));
        const wxPoint end = outer->ClientToScreen(wxPoint(moved + sash / 2, y));
        wxUIActionSimulator sim;
        sim.MouseMove(start + wxPoint(40, 0));
        Pump(100);
        sim.MouseMove(start);
        ASSERT_TRUE(WaitFor([&] { return wxGetMouseState().GetPosition() == start; }));
        Pump(200);
        sim.MouseDown();
        ASSERT_TRUE(WaitFor([&] { return outer->HasCapture(); })) << "the press did not reach the sash";
        for (int step = 1; step <= 8; ++step)
        {
            sim.MouseMove(start + (end - start) * step / 8);
            Pump(30);
        }
        sim.MouseUp();
        ASSERT_TRUE(WaitFor([&] { return !outer->HasCapture(); }));
    }
    else
    {
        outer->SetSashPosition(moved);
        wxSplitterEvent moveEnded(wxEVT_SPLITTER_SASH_POS_CHANGED, outer);
        moveEnded.SetSashPosition(moved);
        outer->ProcessWindowEvent(moveEnded);
    }
    ASSERT_NEAR(outer->GetSashPosition(), moved, 2);

    for (const wxSize& size : {wxSize(1100, 850), wxSize(560, 420)})
    {
        ResizeTo(size);
        const Layout now = SettledLayout();
        const int room = now.Outer.x - sash;
        EXPECT_NEAR(::CzTree->GetSize().x, room / 4, 4) << now;
        EXPECT_NEAR(::EnTree->GetSize().x, room * 3 / 4, 4) << now;
        // The panels keep their halves of their trees' widths.
        EXPECT_NEAR(now.CzAlso.x, now.CzSee.x, 2 * sash) << now;
        EXPECT_NEAR(now.EnAlso.x, now.EnSee.x, 2 * sash) << now;
    }
}

// The File menu's import and MARC 21 export are reached from the keyboard:
// Alt and the menu's letter open the menu, the entry's letter runs it, as
// far as the file chooser.
TEST_P(WindowLayoutTest, ImportAndMarcExportAreReachedThroughTheFileMenu)
{
    LoadFile("t.kzv", "^_A^cEA\n");
    bool menuOpened = false;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        menuOpened = true;
    });
    wxUIActionSimulator sim;
    const struct
    {
        char Letter;
        const char* Chooser;
    } entries[] = {{'i', "Import"}, {'m', "Export MARC 21"}};
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.Chooser);
        frame->Raise();
        FocusOn(::CzTree, Cz("A"));
        ASSERT_TRUE(WaitFor([] { return wxWindow::FindFocus() == ::CzTree; }, 5000));
        fileDialogMessages.clear();
        menuOpened = false;
        sim.Char('f', wxMOD_ALT);
        ASSERT_TRUE(WaitFor([&] { return menuOpened; })) << "Alt-F did not open the File menu";
        sim.Char(entry.Letter);
        EXPECT_TRUE(WaitFor([&] { return fileDialogMessages == std::vector<wxString>{entry.Chooser}; }))
            << fileDialogMessages.size();
        // The chooser was cancelled: the document is as it was.
        EXPECT_EQ(CurrentDocument->FileName(), ToWx(temp.Path("t.kzv")));
        EXPECT_TRUE(Cz("A").IsOk());
    }
}

// The search window's result list driven as a user drives it: the real
// mouse and keys choose its entries, each going to its heading, and its one
// column spans the list as the window manager sizes the window.
TEST_P(WindowLayoutTest, ResultListTakesRealClicksAndKeys)
{
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "^_H" + std::to_string(1000 + i) + "\n";
    LoadLines(lines);
    Command(ID_FindHistory);
    ASSERT_TRUE(WaitFor([] { return ResultsFrame->IsShownOnScreen(); }, 5000));
    ResultsFrame->SetSize(wxSize(420, 520));
    ASSERT_TRUE(WaitFor([] { return ResultsFrame->GetSize() == wxSize(420, 520); }, 5000));
    FindInSearchWindow("H*", ListMode_Replace);
    ResultList* list = FoundListBox;
    ASSERT_EQ(list->GetCount(), 300u);
    Pump(200);

    // The column fills the rows' width, room for the scroll bar aside, and
    // no more: short texts need no horizontal scrolling.
    wxWindow* rows = list->RowsWindow();
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    EXPECT_TRUE(WaitFor([&] {
        const int width = list->GetColumnWidth(0);
        return width >= list->GetClientSize().x - scrollBar && width <= list->GetClientSize().x;
    })) << list->GetColumnWidth(0) << " in " << list->GetClientSize().x;
    EXPECT_GE(list->GetScreenRect().GetTop(), ResultsFrame->FindWindow(ID_SubtreeOnlyCheck)->GetScreenRect().GetBottom());
    EXPECT_LE(list->GetScreenRect().GetBottom(), ResultsFrame->FindWindow(ID_ExportListButton)->GetScreenRect().GetTop());

    wxUIActionSimulator sim;
    auto rowPoint = [&](long index) {
        wxRect rect;
        EXPECT_TRUE(list->GetItemRect(index, rect));
        return rows->ClientToScreen(wxPoint(rect.GetLeft() + 20, rect.GetTop() + rect.GetHeight() / 2));
    };
    auto current = [this](const std::string& label) {
        return WaitFor([this, label] { return ::CzTree->GetSelection() == Cz(label); });
    };
    auto moveTo = [&](const wxPoint& point) {
        sim.MouseMove(point);
        return WaitFor([&] { return wxGetMouseState().GetPosition() == point; });
    };

    ResultsFrame->Raise();
    ASSERT_TRUE(moveTo(rowPoint(2)));
    sim.MouseClick();
    ASSERT_TRUE(current("H1002"));
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(::EnTree->GetSelection(), Rec("H1002")->EnId);

    ASSERT_TRUE(moveTo(rowPoint(4)));
    sim.MouseDblClick();
    ASSERT_TRUE(current("H1004"));
    // A double click on the entry selected already goes to its heading again.
    ::CzTree->SelectItem(Cz("H1000"));
    Pump(500); // apart from the double click before, as a user makes them
    sim.MouseDblClick();
    EXPECT_TRUE(current("H1004"));

    // Keys: the pointer stays over the list, where they go without a
    // window manager.
    ASSERT_TRUE(WaitFor([list, rows] { return wxWindow::FindFocus() == list || wxWindow::FindFocus() == rows; }))
        << "the click did not focus the list";
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(current("H1005"));
    EXPECT_EQ(list->GetSelection(), 5);
    sim.Char(WXK_END);
    EXPECT_TRUE(current("H1299"));
    EXPECT_TRUE(WaitFor([list] { return list->GetTopItem() > 0; }));
    ::CzTree->SelectItem(Cz("H1000"));
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(current("H1299"));
    sim.Char(WXK_UP);
    EXPECT_TRUE(current("H1298"));
    EXPECT_EQ(list->GetSelection(), 298);
}

INSTANTIATE_TEST_SUITE_P(, WindowLayoutTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });
} // namespace
