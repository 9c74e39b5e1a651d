/*
 * Checks the main window as it stands right after a start: with no argument, with a file, with a
 * name outside UTF-8, with a missing file and with files named by mistake. The fixture brings up a
 * window before the test body runs, and Restart brings up another with the given file name as its
 * argument. The tests then read the globals for the trees, the document and the results window,
 * together with the title, the status text and the logged errors. Anything the toolkit finishes
 * later is awaited with WaitFor or Pump before it is checked.
 */
#include "Harness.h"

#include "BuildPaths.h"
#include "core/FileNames.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"
#include "tool/KzvTool.h"

#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

using StartupTest = MainWindowTest;

TEST_F(StartupTest, WithoutArgumentShowsEmptyModel)
{
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c");
    // The casts give the braced list one element type; the two trees are of different classes, so
    // the compiler could not deduce it.
    for (wxTreeCtrl* tree : {static_cast<wxTreeCtrl*>(CzTree), static_cast<wxTreeCtrl*>(EnTree)})
    {
        const wxTreeItemId root = tree->GetRootItem();
        ASSERT_TRUE(root.IsOk());
        EXPECT_EQ(tree->GetItemText(root), "/");
        EXPECT_TRUE(tree->IsBold(root));
        // The count is recursive by default, so zero rules out items at any depth.
        EXPECT_EQ(tree->GetChildrenCount(root), 0u);
    }
    const ItemData* root = CzTree->Record(CzTree->GetRootItem());
    EXPECT_EQ(root->CzLabel, "/");
    EXPECT_EQ(root->EnLabel, "/");
    // The two roots are one heading: the Czech record holds the English item's id, and both trees
    // must return the same record object, not equal copies.
    EXPECT_EQ(root->EnId, EnTree->GetRootItem());
    EXPECT_EQ(EnTree->Record(EnTree->GetRootItem()), root);

    EXPECT_FALSE(ResultsFrame->IsShown());
    for (wxTextCtrl* panel : {frame->CzSeePanel, frame->CzAlsoPanel, frame->EnSeePanel, frame->EnAlsoPanel})
        EXPECT_TRUE(panel->IsEmpty());
    EXPECT_FALSE(CzTree->FastDelete);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_TRUE(CzTree->RecordHistory);
    EXPECT_FALSE(CzTree->ContextItem.IsOk());
    EXPECT_FALSE(CzTreeWindow()->DraggedItem.IsOk());
    EXPECT_EQ(Status(), " ");
}

TEST_F(StartupTest, WindowsMenusAndSashes)
{
    // Each splitter holds its two windows; WindowLayoutTest measures their
    // shares.
    const struct
    {
        int Id;
        wxSplitMode Mode;
        // Window 1 is the left pane of a vertical split and the upper pane of a horizontal one.
        // The rows therefore fix Czech on the left, each tree above its panels, and "also" to the
        // left of "see".
        wxWindow* First;
        wxWindow* Second;
    } splitters[] = {
        {ID_OuterSplitter, wxSPLIT_VERTICAL, wxWindow::FindWindowById(ID_CzSplitter, frame),
         wxWindow::FindWindowById(ID_EnSplitter, frame)},
        {ID_CzSplitter, wxSPLIT_HORIZONTAL, CzTree, wxWindow::FindWindowById(ID_CzPanelSplitter, frame)},
        {ID_EnSplitter, wxSPLIT_HORIZONTAL, EnTree, wxWindow::FindWindowById(ID_EnPanelSplitter, frame)},
        {ID_CzPanelSplitter, wxSPLIT_VERTICAL, frame->CzAlsoPanel, frame->CzSeePanel},
        {ID_EnPanelSplitter, wxSPLIT_VERTICAL, frame->EnAlsoPanel, frame->EnSeePanel}};
    for (const auto& s : splitters)
    {
        // The cast gives null both when no window has the id and when it is no splitter, so the
        // assertion below must come before any use.
        auto* splitter = wxDynamicCast(wxWindow::FindWindowById(s.Id, frame), wxSplitterWindow);
        ASSERT_NE(splitter, nullptr) << s.Id;
        EXPECT_TRUE(splitter->IsSplit());
        EXPECT_EQ(splitter->GetSplitMode(), s.Mode) << s.Id;
        EXPECT_EQ(splitter->GetWindow1(), s.First) << s.Id;
        EXPECT_EQ(splitter->GetWindow2(), s.Second) << s.Id;
        // With a minimum of zero, dragging the sash to the edge would remove a pane; a positive
        // one keeps both.
        EXPECT_EQ(splitter->GetMinimumPaneSize(), 10);
    }
    EXPECT_EQ(CzTree->GetId(), ID_CzTree);
    EXPECT_EQ(EnTree->GetId(), ID_EnTree);
    // wxWidgets keeps class names as wide strings, hence the L literals; STREQ compares the
    // characters, not the pointers.
    EXPECT_STREQ(CzTree->GetClassInfo()->GetClassName(), L"CzTreeClass");
    EXPECT_STREQ(EnTree->GetClassInfo()->GetClassName(), L"EnTreeClass");
    EXPECT_EQ(ResultsFrame->GetId(), ID_ResultsFrame);
    EXPECT_EQ(ResultsFrame->GetParent(), frame);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Command");
    const struct
    {
        int Id;
        const char* Text;
    } items[] = {{ID_New, "&New\tCtrl-N"},     {ID_Load, "&Load\tCtrl-L"},        {ID_Save, "&Save\tCtrl-S"},
                 {ID_SaveAs, "Save &As"},      {ID_Import, "&Import..."},         {ID_ExportSkos, "&Export SKOS..."},
                 {ID_ExportMarc, "Export &MARC 21..."}, {ID_Exit, "E&xit\tAlt-X"},         {ID_Undo, "&Undo\tCtrl-Z"},
                 {ID_CopyLabel, "&Copy label\tAlt-C"}, {ID_FindHistory, "&Find/History\tCtrl-F"},
                 {ID_FastDelete, "Fast &Delete"}};
    for (const auto& item : items)
    {
        wxMenuItem* menuItem = bar->FindItem(item.Id);
        ASSERT_NE(menuItem, nullptr) << item.Id;
        // GetItemLabel keeps the "&" of the mnemonic and the accelerator after the tab, so a
        // changed shortcut fails here too.
        EXPECT_EQ(menuItem->GetItemLabel(), item.Text);
    }
    EXPECT_TRUE(bar->FindItem(ID_FastDelete)->IsCheckable());
    EXPECT_FALSE(bar->IsChecked(ID_FastDelete));
}

// One version everywhere: the title names the one kzvtool --version gives.
TEST_F(StartupTest, TitleAndKzvtoolGiveOneVersion)
{
    std::ostringstream out, err;
    ASSERT_EQ(RunKzvTool({"--version"}, out, err), 0);
    const std::string line = out.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Once it holds, the line has at least eight characters, which back() and substr below rely
    // on.
    ASSERT_EQ(line.rfind("kzvtool ", 0), 0u) << line;
    ASSERT_EQ(line.back(), '\n');
    // Drops the eight characters of "kzvtool " and the final newline: "kzvtool 0.5c\n" has 13
    // characters, so 13 - 9 = 4 are taken from index 8, giving "0.5c".
    const std::string version = line.substr(8, line.size() - 9);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "KZV Manager " + version);
    EXPECT_EQ(wxTheApp->GetAppDisplayName(), "KZV Manager");
}

TEST_F(StartupTest, WithFileArgumentLoadsItWithoutDialog)
{
    const wxString sample = KZV_EXAMPLES_DIR "/sample.kzv";
    Restart(sample);
    EXPECT_TRUE(fileDialogMessages.empty());
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + sample);
    EXPECT_EQ(Status(), "30 lines");
    // The start-up name is used up by the first load; if it stayed, the Load command below would
    // have a name and no need to ask.
    EXPECT_TRUE(frame->CmdLineFileName.empty());
    const std::vector<wxString> czTop = CzChildren(CzTree->GetRootItem());
    EXPECT_EQ(czTop.size(), 5u);
    EXPECT_EQ(czTop.front(), wxString::FromUTF8("Přírodní vědy"));
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()).front(), "Natural sciences");
    EXPECT_TRUE(CzTree->IsExpanded(CzTree->GetRootItem()));
    EXPECT_TRUE(EnTree->IsExpanded(EnTree->GetRootItem()));
    EXPECT_FALSE(CurrentDocument->IsModified());

    // Later, Load asks for a file again because the start-up name is gone.
    Command(ID_Load);
    // The list was empty after the start, so its one entry comes from this command.
    EXPECT_EQ(fileDialogMessages, std::vector<wxString>{"Load"});
}

// A name that is no UTF-8 (Windows-1250 from an old archive) opens from the
// command line, shows in the title, and saves under the same name. The
// arguments go through the conversion the start-up makes of them: wx's in
// the locale's encoding, which drops such a name, then the program's own.
TEST_F(StartupTest, NameThatIsNoUtf8OpensShowsAndSaves)
{
    // The literal is split because a hex escape takes in every hex digit after it, and the "a" of
    // "aj" is one.
    const std::string name = "\xE8" "aj.kzv"; // "čaj.kzv"
    const std::filesystem::path file = temp.Write(name, "^_A\r\n");
    const std::vector<std::string> raw = {"kzv", file.string()};
    wxArrayString converted;
    // A failed conversion gives a null buffer and the argument is skipped, so converted can be
    // shorter than raw. In a UTF-8 locale the byte E8 before "a" is invalid, and the file name is
    // lost from it.
    for (const std::string& argument : raw)
        if (const wxWCharBuffer text = wxConvLocal.cMB2WC(argument.c_str()); text.data())
            converted.push_back(wxString(text));

    Restart(CommandLineFileName(converted, raw, wxConvLocal));
    ASSERT_TRUE(Cz("A").IsOk());
    // The document must still yield the exact bytes on disk, though the title can only show a
    // substitute.
    EXPECT_EQ(FileNameBytes(CurrentDocument->FileName()), file.string());
    // EF BF BD is U+FFFD, the replacement character, here standing for the single byte E8.
    const wxString shown = wxString::FromUTF8(temp.Path("\xEF\xBF\xBD" "aj.kzv").string());
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + shown);

    Rec("A")->EnLabel = "Tea";
    // The record was written directly, past the editing commands, so the flag is set by hand.
    CurrentDocument->SetModified(true);
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + shown + " (modified)");
    Command(ID_Save);
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(ReadBytes(file), "^_A^cTea\r\n");
    // Counts the folder's entries: exactly one means the save neither created a file under the
    // substituted name nor left a temporary one behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(StartupTest, MissingFileArgumentStartsEmpty)
{
    const wxString missing = ToWx(temp.Path("nowhere.kzv"));
    Restart(missing);
    // The message ends in the system's own text for ENOENT, so it is built with strerror rather
    // than spelled out.
    EXPECT_EQ(log->Errors(), std::vector<wxString>{"Unable to open file " + missing + ": " + std::strerror(ENOENT)});
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c");
    EXPECT_EQ(CzTree->GetChildrenCount(CzTree->GetRootItem()), 0u);
}

// A file named by mistake: a FIFO is refused at once instead of waiting for a
// writer; a binary file of one long line loads and paints, and Alt-X closes.
TEST_F(StartupTest, MistakenFileArgumentNeitherBlocksNorStalls)
{
    const std::filesystem::path fifo = temp.Path("fifo.kzv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    Restart(ToWx(fifo));
    EXPECT_EQ(log->Errors(), std::vector<wxString>{"Unable to open file " + ToWx(fifo) + ": not a regular file"});
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c");

    // One line of 4,000,004 bytes without a line end: two markers of two bytes and two labels of
    // two million each.
    const std::string line = "^_" + std::string(2'000'000, '\x01') + "^c" + std::string(2'000'000, 'e');
    Restart(ToWx(temp.Write("binary.so", line)));
    ASSERT_EQ(CzTree->GetChildrenCount(CzTree->GetRootItem()), 1u);
    // Lets the pending paint events run, so that drawing the huge labels is part of the test.
    Pump(200);

    CzTree->SetFocus();
    // Simulated keys go to whichever window has the focus, so Alt-X must wait until the tree has
    // it.
    ASSERT_TRUE(WaitFor([] { return wxWindow::FindFocus() == CzTree; }));
    wxUIActionSimulator().Char('x', wxMOD_ALT);
    EXPECT_TRUE(WaitFor([] { return MainFrame == nullptr; }, 10000));
    // The window is closed by now, so the fixture's pointer to it must not be used again.
    frame = nullptr;
}

TEST_F(StartupTest, ResizingKeepsTheSplittersFillingTheClientArea)
{
    auto* outer = wxDynamicCast(wxWindow::FindWindowById(ID_OuterSplitter, frame), wxSplitterWindow);
    ASSERT_NE(outer, nullptr);
    frame->SetSize(900, 700);
    // A resize may take effect only after further events, so the sizes are polled instead of
    // compared at once.
    ASSERT_TRUE(WaitFor([&] { return outer->GetSize() == frame->GetClientSize(); }));
    EXPECT_EQ(outer->GetPosition(), wxPoint(0, 0));
    // The status bar stays below the splitters.
    EXPECT_TRUE(WaitFor([&] {
        // Both rectangles are in screen coordinates, as the status bar lies outside the client
        // area. GetBottom is the last row inside: a splitter from 100 with height 600 ends at 699,
        // and a status bar starting at 700 passes.
        return frame->GetStatusBar()->GetScreenRect().GetTop() > outer->GetScreenRect().GetBottom();
    }));
}
