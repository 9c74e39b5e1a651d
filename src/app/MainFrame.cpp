#include "app/MainFrame.h"

#include "app/AppIcon.h"
#include "core/FileNames.h"
#include "export/ListExport.h"
#include "export/MarcExport.h"
#include "export/SkosExport.h"
#include "export/SubtreeExport.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/MergeWithFile.h"
#include "search/ResultsFrame.h"
#include "trees/CzTreeClass.h"
#include "trees/EnTreeClass.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/layout.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrameClass, wxFrame)
    EVT_CLOSE(MainFrameClass::OnCloseWindow)
    EVT_MENU(ID_Exit, MainFrameClass::OnExit)
    EVT_MENU(ID_New, MainFrameClass::OnNew)
    EVT_MENU(ID_Load, MainFrameClass::OnLoad)
    EVT_MENU(ID_Import, MainFrameClass::OnImport)
    EVT_MENU(ID_FindHistory, MainFrameClass::OnFindByName)
    EVT_MENU(ID_Undo, MainFrameClass::OnUndo)
    EVT_MENU(ID_Redo, MainFrameClass::OnRedo)
    EVT_MENU(ID_CopyLabel, MainFrameClass::OnCopyLabel)
    EVT_MENU(ID_Save, MainFrameClass::OnSave)
    EVT_MENU(ID_SaveAs, MainFrameClass::OnSaveAs)
    EVT_MENU(ID_FastDelete, MainFrameClass::OnFastDelete)
    EVT_TREE_SEL_CHANGED(ID_CzTree, MainFrameClass::OnCzSelChanged)
    EVT_TREE_SEL_CHANGED(ID_EnTree, MainFrameClass::OnEnSelChanged)
wxEND_EVENT_TABLE()
// clang-format on

MainFrameClass* MainFrame = nullptr;

MainFrameClass::MainFrameClass(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"),
      document(std::make_unique<Document>())
{
    // The parts built below already report to the main window and follow
    // the document.
    MainFrame = this;
    MainWindow = this;
    CurrentDocument = document.get();
    document->Bind(EVT_DOCUMENT_CHANGED, &MainFrameClass::OnDocumentChanged, this);
    wxBusyCursor busy;
    BuildMenus();
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE);
    BuildWindows();
#ifdef __WXGTK__
    // Shown at once rather than after the window manager has told the
    // toolkit its decorations' size: the deferred show lays the window out
    // at a few pixels first, and its panels' scroll bars at a negative size.
    m_deferShow = false;
#endif

    const wxIconBundle icons = AppIcons();
    if (!icons.IsEmpty())
    {
        SetIcons(icons);
        ResultsFrame->SetIcons(icons);
    }
}

MainFrameClass::~MainFrameClass()
{
    if (MainFrame == this)
    {
        MainFrame = nullptr;
        MainWindow = nullptr;
        CurrentDocument = nullptr;
        CzTree = nullptr;
        EnTree = nullptr;
    }
}

void MainFrameClass::BuildMenus()
{
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_New, _("&New\tCtrl-N"), "");
    fileMenu->Append(ID_Load, _("&Load\tCtrl-L"), "");
    fileMenu->Append(ID_Save, _("&Save\tCtrl-S"), "");
    fileMenu->Append(ID_SaveAs, _("Save &As"), "");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_Import, _("&Import..."), "");
    fileMenu->Append(ID_ExportSkos, _("&Export SKOS..."), "");
    fileMenu->Append(ID_ExportMarc, _("Export &MARC 21..."), "");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_Exit, _("E&xit\tAlt-X"), "");

    auto* commandMenu = new wxMenu;
    commandMenu->Append(ID_Undo, _("&Undo\tCtrl-Z"), "");
    commandMenu->Append(ID_Redo, _("&Redo\tCtrl-Shift-Z"), "");
    commandMenu->Append(ID_CopyLabel, _("&Copy label\tAlt-C"), "");
    commandMenu->AppendSeparator();
    commandMenu->Append(ID_FindHistory, _("&Find/History\tCtrl-F"), "");
    commandMenu->Append(ID_MergeWithFile, _("&Merge with file..."), "");
    commandMenu->AppendSeparator();
    commandMenu->AppendCheckItem(ID_FastDelete, _("Fast &Delete"), "");

    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(commandMenu, _("&Command"));
    SetMenuBar(menuBar);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { MergeWithFile(this); }, ID_MergeWithFile);

    // Under GTK the mnemonic of "&Command" takes Alt-C before the menu item's
    // shortcut; the frame's own table is asked before either. Ctrl-Y is the
    // other usual key of Redo.
    wxAcceleratorEntry keys[] = {{wxACCEL_ALT, 'C', ID_CopyLabel}, {wxACCEL_CTRL, 'Y', ID_Redo}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
}

namespace
{
// A splitter whose sash stands at the same share of its size whatever size
// it has: the panes open in their shares however the window manager sizes
// the window on its way up, and keep them when the window is resized. A
// drag of the sash sets a new share.
class ShareSplitter : public wxSplitterWindow
{
public:
    ShareSplitter(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize)
        : wxSplitterWindow(parent, id, wxDefaultPosition, size, wxSP_3D, "splitter")
    {
        SetMinimumPaneSize(10);
        // Bound handlers run before the splitter's own size handler, which
        // then lays the panes out at the sash set here.
        Bind(wxEVT_SIZE, &ShareSplitter::OnSizeChanged, this);
        Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &ShareSplitter::OnSashMoved, this);
    }

    void Split(wxWindow* first, wxWindow* second, wxSplitMode mode, double firstShare)
    {
        share = firstShare;
        SetSplitMode(mode);
        if (mode == wxSPLIT_VERTICAL)
            SplitVertically(first, second, SashFor(GetClientSize()));
        else
            SplitHorizontally(first, second, SashFor(GetClientSize()));
    }

private:
    // The room of the two panes along the split, without the sash.
    int Room(const wxSize& size) const
    {
        return (GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y) - GetSashSize();
    }
    int SashFor(const wxSize& size) const { return std::max(0, static_cast<int>(Room(size) * share)); }

    void OnSizeChanged(wxSizeEvent& event)
    {
        if (!IsSplit())
        {
            event.Skip();
            return;
        }
        // Too small for both panes: they keep their sizes, clipped, rather
        // than be laid out at a few pixels or none, which draws their
        // scroll bars at a negative size.
        const wxSize size = GetClientSize();
        const int least = 2 * GetMinimumPaneSize() + GetSashSize();
        if (size.x < least || size.y < least)
            return;
        event.Skip();
        SetSashPosition(SashFor(size), false);
    }

    // Sent only when the user has moved the sash: a position set above
    // reports nothing.
    void OnSashMoved(wxSplitterEvent& event)
    {
        event.Skip();
        const int room = Room(GetClientSize());
        if (room > 0)
            share = static_cast<double>(event.GetSashPosition()) / room;
    }

    double share = 0.5;
};
} // namespace

void MainFrameClass::BuildWindows()
{
    auto* outer = new ShareSplitter(this, ID_OuterSplitter, wxSize(300, 300));
    auto* constraints = new wxLayoutConstraints;
    constraints->top.SameAs(this, wxTop);
    constraints->left.SameAs(this, wxLeft);
    constraints->right.SameAs(this, wxRight);
    // The client area ends where the status bar begins.
    constraints->bottom.SameAs(this, wxBottom);
    outer->SetConstraints(constraints);

    auto* czHalf = new ShareSplitter(outer, ID_CzSplitter);
    auto* enHalf = new ShareSplitter(outer, ID_EnSplitter);
    auto* czPanels = new ShareSplitter(czHalf, ID_CzPanelSplitter);
    auto* enPanels = new ShareSplitter(enHalf, ID_EnPanelSplitter);

    const long treeStyle = wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxSUNKEN_BORDER;
    auto* czTree = new CzTreeClass(czHalf, ID_CzTree, wxDefaultPosition, wxDefaultSize, treeStyle);
    auto* enTree = new EnTreeClass(enHalf, ID_EnTree, wxDefaultPosition, wxDefaultSize, treeStyle);
    CzTree = czTree;
    EnTree = enTree;
    CzTree->RecordHistory = true;
    CzTree->FastDelete = false;

    ResultsFrame = new ResultsFrameClass(this, ID_ResultsFrame, _("Search/History"), wxDefaultPosition,
                                         wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame");
    ResultsFrame->Show(false);

    const long panelStyle = wxTE_MULTILINE | wxHSCROLL;
    CzSeePanel = new SeeAlsoTextCtrlClass(czPanels, ID_CzSeePanel, "", wxDefaultPosition, wxDefaultSize, panelStyle);
    CzAlsoPanel = new SeeAlsoTextCtrlClass(czPanels, ID_CzAlsoPanel, "", wxDefaultPosition, wxDefaultSize, panelStyle);
    EnSeePanel = new SeeAlsoTextCtrlClass(enPanels, ID_EnSeePanel, "", wxDefaultPosition, wxDefaultSize, panelStyle);
    EnAlsoPanel = new SeeAlsoTextCtrlClass(enPanels, ID_EnAlsoPanel, "", wxDefaultPosition, wxDefaultSize, panelStyle);
    CzAlsoPanel->SetCursor(wxCursor(wxCURSOR_HAND));
    EnAlsoPanel->SetCursor(wxCursor(wxCURSOR_HAND));

    BindExportCommands();

    // Once the panels exist: the new root goes into them as well.
    ClearTrees();

    // The two languages side by side in halves, each tree above its panels
    // with two thirds of the height, the See Also panel left of the See
    // panel in halves.
    outer->Split(czHalf, enHalf, wxSPLIT_VERTICAL, 0.5);
    czHalf->Split(CzTree, czPanels, wxSPLIT_HORIZONTAL, 2.0 / 3.0);
    enHalf->Split(EnTree, enPanels, wxSPLIT_HORIZONTAL, 2.0 / 3.0);
    czPanels->Split(CzAlsoPanel, CzSeePanel, wxSPLIT_VERTICAL, 0.5);
    enPanels->Split(EnAlsoPanel, EnSeePanel, wxSPLIT_VERTICAL, 0.5);
    // Laid out at the window's size before the toolkit draws any of it: a
    // pane drawn at a few pixels draws its scroll bars at a negative size.
    Layout();
}

void MainFrameClass::BindExportCommands()
{
    CzTree->Bind(
        wxEVT_MENU, [](wxCommandEvent&) { ExportSubtree(CzTree, CzTree->ContextItem); }, ID_TextExport);
    ResultsFrame->Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { ExportResultList(ResultsFrame, *FoundListBox, ResultsFrame->CompareReport); },
        ID_ExportListButton);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ExportSkos(this); }, ID_ExportSkos);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ExportMarc(this); }, ID_ExportMarc);
}

void MainFrameClass::UpdateTitle()
{
    const wxString& fileName = document->FileName();
    wxString title = wxString(ProgramTitle) + " - " + (fileName.empty() ? _("NoName") : DisplayFileName(fileName));
    if (document->IsModified())
        title += _(" (modified)");
    SetTitle(title);
}

void MainFrameClass::OnDocumentChanged(DocumentEvent& event)
{
    event.Skip();
    if (event.Change() == DocumentChange::Title)
        UpdateTitle();
    else if (event.Change() == DocumentChange::History)
        UpdateUndoMenu();
}

namespace
{
// A step's name as a menu shows it: "&" would mark a mnemonic, a tab an
// accelerator.
wxString MenuText(wxString name)
{
    name.Replace("&", "&&");
    name.Replace("\t", " ");
    return name;
}
} // namespace

void MainFrameClass::UpdateUndoMenu()
{
    const UndoHistory& history = document->History;
    wxMenuBar* menus = GetMenuBar();
    menus->SetLabel(ID_Undo, history.CanUndo()
                                 ? wxString::Format(_("&Undo %s\tCtrl-Z"), MenuText(history.NextUndo().Name))
                                 : _("&Undo\tCtrl-Z"));
    menus->SetLabel(ID_Redo, history.CanRedo()
                                 ? wxString::Format(_("&Redo %s\tCtrl-Shift-Z"), MenuText(history.NextRedo().Name))
                                 : _("&Redo\tCtrl-Shift-Z"));
    menus->Enable(ID_Undo, history.CanUndo());
    menus->Enable(ID_Redo, history.CanRedo());
}

void MainFrameClass::OnCzSelChanged(wxTreeEvent& event)
{
    if (document->Syncing || !CzTree->GetEvtHandlerEnabled())
        return;
    SynchronizeTrees(event.GetItem());
}

void MainFrameClass::OnEnSelChanged(wxTreeEvent& event)
{
    if (document->Syncing || !EnTree->GetEvtHandlerEnabled())
        return;
    if (const ItemData* record = EnTree->Record(event.GetItem()))
        SynchronizeTrees(record->CzId());
}

MainFrameClass* StartMainWindow(const wxString& cmdLineFileName)
{
    // The toolkit titles the boxes of errors and warnings with it: "KZV
    // Manager Error", not the executable's name.
    wxTheApp->SetAppDisplayName(ProgramName);
    new MainFrameClass(ProgramTitle, wxPoint(50, 50), wxSize(800, 600));
    MainFrame->SetAutoLayout(true);
    MainFrame->Show(true);
    if (!cmdLineFileName.empty())
    {
        MainFrame->CmdLineFileName = cmdLineFileName;
        wxCommandEvent load(wxEVT_MENU, ID_Load);
        MainFrame->OnLoad(load);
    }
    else
        MainFrame->OfferUnsavedRecovery();
    MainFrame->CmdLineFileName.clear();
    return MainFrame;
}
