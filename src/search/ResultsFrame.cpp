/*
 * Runs the search window: it lays out the search and history pages, keeps the controls in line
 * with the list mode, and makes the heading of a chosen entry current. A choice can arrive as a
 * selection, as a click on the selected entry or as an activation. All three go through
 * TakeChoice, which lets one user action pass once, and then through ChooseEntry, which
 * synchronizes the trees. In the other direction, the document's change events add headings to the
 * history list.
 */
#include "search/ResultsFrame.h"

#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/ResultList.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/layout.h>
#include <wx/notebook.h>
#include <wx/panel.h>

// clang-format off
wxBEGIN_EVENT_TABLE(ResultsFrameClass, wxFrame)
    EVT_BUTTON(ID_FindButton, ResultsFrameClass::OnFind)
    EVT_BUTTON(ID_CloseButton, ResultsFrameClass::OnCloseButton)
    EVT_CLOSE(ResultsFrameClass::OnCloseWindow)
    EVT_BUTTON(ID_ClearListButton, ResultsFrameClass::OnClearButton)
    EVT_CHOICE(ID_ListModeChoice, ResultsFrameClass::OnListModeChoice)
    EVT_CHECKBOX(ID_SearchLabelsCheck, ResultsFrameClass::OnCheckBox)
    EVT_CHECKBOX(ID_SearchSeeCheck, ResultsFrameClass::OnCheckBox)
    EVT_CHECKBOX(ID_SearchAlsoCheck, ResultsFrameClass::OnCheckBox)
    EVT_LIST_ITEM_SELECTED(ID_FoundListBox, ResultsFrameClass::OnListSelected)
    EVT_LIST_ITEM_SELECTED(ID_HistoryListBox, ResultsFrameClass::OnListSelected)
    EVT_LIST_ITEM_ACTIVATED(ID_FoundListBox, ResultsFrameClass::OnListActivated)
    EVT_LIST_ITEM_ACTIVATED(ID_HistoryListBox, ResultsFrameClass::OnListActivated)
    EVT_TEXT_ENTER(ID_SearchText, ResultsFrameClass::OnSearchTextEnter)
wxEND_EVENT_TABLE()
// clang-format on

ResultsFrameClass* ResultsFrame = nullptr;

// The size passed in is not used: the frame starts at 300 by 400. CurrentDocument must exist by
// now, since the constructor binds a handler to it.
ResultsFrameClass::ResultsFrameClass(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& /*size*/, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, wxSize(300, 400), style, name)
{
    SetAutoLayout(true);
    Notebook = new wxNotebook(this, ID_Notebook);
    // A window takes over the constraints object it is given and deletes it later, so each control
    // below gets a new one.
    auto* c = new wxLayoutConstraints;
    c->left.Absolute(0);
    c->top.Absolute(0);
    c->right.SameAs(this, wxRight, 0);
    c->bottom.SameAs(this, wxBottom, 0);
    Notebook->SetConstraints(c);
    Notebook->SetAutoLayout(true);

    auto* searchPage = new wxPanel(Notebook, ID_SearchPage);
    auto* historyPage = new wxPanel(Notebook, ID_HistoryPage);
    searchPage->SetAutoLayout(true);
    historyPage->SetAutoLayout(true);
    // Both pages have to be built before the loop below, which needs their lists.
    BuildSearchPage(searchPage);
    BuildHistoryPage(historyPage);
    Notebook->AddPage(searchPage, _("Search"), true);
    Notebook->AddPage(historyPage, _("History"), false);

    // The lists report changes of selection: choosing the entry that is
    // selected already comes as a click on it, a double click or Enter.
    for (ResultList* list : {FoundListBox, HistoryListBox})
        list->RowsWindow()->Bind(wxEVT_LEFT_DOWN, &ResultsFrameClass::OnListLeftDown, this);

    // The frame is itself an event handler, so wx drops this binding when either side is
    // destroyed.
    CurrentDocument->Bind(EVT_DOCUMENT_CHANGED, &ResultsFrameClass::OnDocumentChanged, this);

    // Not shown here: a frame shown and hidden again before GTK maps it comes
    // up anyway once mapped. The main window shows it on demand.
    Layout();
}

ResultsFrameClass::~ResultsFrameClass()
{
    // A frame that the global pointer does not name leaves the pointers alone. The lists are child
    // windows and go with the frame, so pointers to them must not remain.
    if (ResultsFrame == this)
    {
        ResultsFrame = nullptr;
        FoundListBox = nullptr;
        HistoryListBox = nullptr;
    }
}

void ResultsFrameClass::BuildSearchPage(wxWindow* page)
{
    // Without wxTE_PROCESS_ENTER the box would send no EVT_TEXT_ENTER, and Enter would not start a
    // search.
    SearchText = new wxComboBox(page, ID_SearchText, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    const wxString languages[] = {_("Czech"), _("English")};
    LanguageChoice = new wxChoice(page, ID_LanguageChoice, wxDefaultPosition, wxDefaultSize, 2, languages);
    LanguageChoice->SetSelection(0);
    // The index of the chosen text is used directly as the list mode, so the order here has to
    // match the ListMode values.
    const wxString modes[] = {_("Replace"), _("Add"), _("Narrow"), _("Duplicates"), _("Inconsistencies"),
                              _("Compare with file")};
    ListModeChoice = new wxChoice(page, ID_ListModeChoice, wxDefaultPosition, wxDefaultSize, 6, modes);
    ListModeChoice->SetSelection(ListMode_Replace);
    LabelsCheckBox = new wxCheckBox(page, ID_SearchLabelsCheck, _("Search labels"));
    LabelsCheckBox->SetValue(true);
    SeeCheckBox = new wxCheckBox(page, ID_SearchSeeCheck, _("Search See"));
    AlsoCheckBox = new wxCheckBox(page, ID_SearchAlsoCheck, _("Search Also"));
    SubtreeCheckBox = new wxCheckBox(page, ID_SubtreeOnlyCheck, _("Subtree only"));
    auto* findButton = new wxButton(page, ID_FindButton, _("Find"));
    auto* closeButton = new wxButton(page, ID_CloseButton, _("Close"));
    auto* exportButton = new wxButton(page, ID_ExportListButton, _("Export list"));
    FoundListBox = new ResultList(page, ID_FoundListBox);

    auto* c = new wxLayoutConstraints;
    c->left.Absolute(10);
    c->top.Absolute(10);
    // Left edge and centre together fix the width: on a page 300 wide the centre is at 150 and the
    // left edge at 10, so the box ends at 290.
    c->centreX.SameAs(page, wxCentreX, 0);
    c->height.AsIs();
    SearchText->SetConstraints(c);

    c = new wxLayoutConstraints;
    c->left.SameAs(SearchText, wxLeft, 0);
    c->top.Below(SearchText, 5);
    c->width.PercentOf(page, wxWidth, 40);
    c->height.AsIs();
    LanguageChoice->SetConstraints(c);

    c = new wxLayoutConstraints;
    c->left.SameAs(LanguageChoice, wxLeft, 0);
    c->top.Below(LanguageChoice, 5);
    c->width.SameAs(LanguageChoice, wxWidth, 0);
    c->height.AsIs();
    ListModeChoice->SetConstraints(c);

    // The check boxes form a right-hand column beside the two choices. On a page 300 wide the
    // choices cover 10 to 130 and the boxes 140 to 290.
    c = new wxLayoutConstraints;
    c->top.SameAs(LanguageChoice, wxTop, 0);
    c->right.SameAs(page, wxRight, 10);
    c->width.PercentOf(page, wxWidth, 50);
    c->height.AsIs();
    LabelsCheckBox->SetConstraints(c);

    // Each box hangs below the one before it, so a new check box needs only a place in this list.
    wxWindow* above = LabelsCheckBox;
    for (wxCheckBox* box : {SeeCheckBox, AlsoCheckBox, SubtreeCheckBox})
    {
        c = new wxLayoutConstraints;
        c->left.SameAs(LabelsCheckBox, wxLeft, 0);
        c->top.Below(above, 5);
        c->width.SameAs(LabelsCheckBox, wxWidth, 0);
        c->height.AsIs();
        box->SetConstraints(c);
        above = box;
    }

    c = new wxLayoutConstraints;
    c->left.SameAs(LanguageChoice, wxLeft, 0);
    c->top.Below(ListModeChoice, 5);
    c->width.AsIs();
    c->height.AsIs();
    findButton->SetConstraints(c);

    // Close and Export list are tied to the bottom of the page, so they stay there when the window
    // grows and the list takes the added height.
    c = new wxLayoutConstraints;
    c->right.SameAs(page, wxRight, 10);
    c->width.AsIs();
    c->bottom.SameAs(page, wxBottom, 10);
    c->height.AsIs();
    closeButton->SetConstraints(c);

    c = new wxLayoutConstraints;
    c->left.SameAs(LanguageChoice, wxLeft, 0);
    c->width.AsIs();
    c->bottom.SameAs(page, wxBottom, 10);
    c->height.AsIs();
    exportButton->SetConstraints(c);

    c = new wxLayoutConstraints;
    c->left.SameAs(page, wxLeft, 10);
    c->top.Below(SubtreeCheckBox, 10);
    c->right.SameAs(page, wxRight, 10);
    // The negative margin lifts the list's bottom edge, leaving 10 pixels free above the button.
    c->bottom.Above(exportButton, -10);
    FoundListBox->SetConstraints(c);
}

void ResultsFrameClass::BuildHistoryPage(wxWindow* page)
{
    auto* clearButton = new wxButton(page, ID_ClearListButton, _("Clear list"));
    HistoryListBox = new ResultList(page, ID_HistoryListBox);

    auto* c = new wxLayoutConstraints;
    c->left.SameAs(page, wxLeft, 10);
    c->width.AsIs();
    c->bottom.SameAs(page, wxBottom, 10);
    c->height.AsIs();
    clearButton->SetConstraints(c);

    c = new wxLayoutConstraints;
    c->left.SameAs(page, wxLeft, 10);
    c->top.SameAs(page, wxTop, 10);
    c->right.SameAs(page, wxRight, 10);
    c->bottom.Above(clearButton, -10);
    HistoryListBox->SetConstraints(c);
}

void ResultsFrameClass::SetFocus()
{
    // The search box can take the focus only while page 0, the search page, is shown and the list
    // mode leaves the box enabled. Otherwise the frame takes it.
    if (Notebook->GetSelection() != 0 || !SearchText->IsEnabled())
    {
        wxFrame::SetFocus();
        return;
    }
    SearchText->SetFocus();
    // With the old text selected, typing replaces it.
    SearchText->SelectAll();
}

void ResultsFrameClass::OnCloseButton(wxCommandEvent& /*event*/)
{
    Show(false);
}

void ResultsFrameClass::OnCloseWindow(wxCloseEvent& /*event*/)
{
    // Only hidden: lists and settings live as long as the main window.
    Show(false);
}

void ResultsFrameClass::OnClearButton(wxCommandEvent& /*event*/)
{
    HistoryListBox->Clear();
}

void ResultsFrameClass::ApplyListMode(int mode)
{
    // Everything is enabled first, so that leaving a mode gives back what it had switched off. The
    // cases then disable only what their own mode does not use; Replace and Add need no case.
    for (wxWindow* control : std::initializer_list<wxWindow*>{SearchText, LabelsCheckBox, SeeCheckBox, AlsoCheckBox,
                                                              LanguageChoice, SubtreeCheckBox})
        control->Enable(true);
    switch (mode)
    {
        case ListMode_Narrow:
            SubtreeCheckBox->Enable(false);
            break;
        case ListMode_Duplicates:
            SearchText->Enable(false);
            // Entering this mode leaves at most one field ticked, labels before See before See
            // Also: with all three ticked, only the labels stay. SetValue sends no event, so
            // OnCheckBox does not run here; it may let See join the labels later.
            if (LabelsCheckBox->GetValue())
            {
                SeeCheckBox->SetValue(false);
                AlsoCheckBox->SetValue(false);
            }
            else if (SeeCheckBox->GetValue())
                AlsoCheckBox->SetValue(false);
            break;
        case ListMode_Inconsistencies:
            // This check goes through the whole tree with field selections of its own, so none of
            // these controls has a say in it.
            for (wxWindow* control : std::initializer_list<wxWindow*>{SearchText, LabelsCheckBox, SeeCheckBox,
                                                                      AlsoCheckBox, LanguageChoice, SubtreeCheckBox})
                control->Enable(false);
            break;
        case ListMode_CompareWithFile:
            // The search text stays: it holds the other file's name.
            for (wxWindow* control : std::initializer_list<wxWindow*>{LabelsCheckBox, SeeCheckBox, AlsoCheckBox,
                                                                      LanguageChoice, SubtreeCheckBox})
                control->Enable(false);
            break;
        default:
            break;
    }
}

void ResultsFrameClass::OnListModeChoice(wxCommandEvent& event)
{
    ApplyListMode(event.GetSelection());
}

void ResultsFrameClass::OnCheckBox(wxCommandEvent& event)
{
    // The other modes allow any combination. Here the box just clicked keeps its state and the
    // ones that do not go with it are cleared.
    if (ListModeChoice->GetSelection() != ListMode_Duplicates)
        return;
    // Labels and See lines may be searched together, See Also lines only alone.
    if (event.GetId() == ID_SearchAlsoCheck)
    {
        LabelsCheckBox->SetValue(false);
        SeeCheckBox->SetValue(false);
    }
    else
        AlsoCheckBox->SetValue(false);
}

void ResultsFrameClass::ChooseEntry(ResultList* list, int index)
{
    // No entry was chosen.
    if (index < 0)
        return;
    const wxTreeItemId item = EntryItem(list, static_cast<unsigned>(index));
    // Some entries lead nowhere, such as a comparison line whose heading is not in the tree;
    // choosing one does nothing.
    if (!item.IsOk())
        return;
    // Going back through the history does not add to it.
    if (list == HistoryListBox)
        CzTree->RecordHistory = false;
    // RecordHistory has to be set before this call, because it is here that the heading becomes
    // current.
    SynchronizeTrees(item);
}

// Remembers the last choice and refuses it when it is reported again during the same user action.
// A click on the selected entry 4, for example, is taken by OnListLeftDown; if the list then
// reports entry 4 as selected, list, index and change count all match and the answer is false.
bool ResultsFrameClass::TakeChoice(ResultList* list, int index)
{
    // One press reaches several handlers: the second press of a double click
    // comes as a click on the selected entry and as an activation, and the
    // list may report a click on the selected entry as selecting it again.
    // Each entry chosen by a key comes alone and is taken.
    if (ChoiceList == list && ChoiceIndex == index && ChoiceListChanges == list->Changes())
        return false;
    // ChoiceList is null only when no reset is waiting, so one is queued per round. CallAfter runs
    // it once the current event has been dealt with: handlers called for that same event still see
    // the choice, while a later click or key on the same entry counts as new.
    if (!ChoiceList)
        CallAfter([this] { ChoiceList = nullptr; });
    ChoiceList = list;
    ChoiceIndex = index;
    // When the list's contents change in between, the same index may stand for another entry; the
    // differing count lets that choice through.
    ChoiceListChanges = list->Changes();
    return true;
}

void ResultsFrameClass::OnListSelected(wxListEvent& event)
{
    auto* list = static_cast<ResultList*>(event.GetEventObject());
    if (TakeChoice(list, static_cast<int>(event.GetIndex())))
        ChooseEntry(list, static_cast<int>(event.GetIndex()));
}

void ResultsFrameClass::OnListLeftDown(wxMouseEvent& event)
{
    // The list still has to handle the press itself, to move the selection and take the focus.
    event.Skip();
    // The handler is bound to the window that holds the rows, so the list is its parent; the cast
    // needs RowsWindow() to stay a direct child of the list.
    auto* list = static_cast<ResultList*>(static_cast<wxWindow*>(event.GetEventObject())->GetParent());
    // A click on any other entry changes the selection and is reported so.
    const int index = list->EntryAt(event.GetPosition());
    // The selection is still the one from before the press. The test for wxNOT_FOUND keeps a click
    // on empty space from matching a list that has nothing selected.
    if (index != wxNOT_FOUND && index == list->GetSelection() && TakeChoice(list, index))
        ChooseEntry(list, index);
}

void ResultsFrameClass::OnListActivated(wxListEvent& event)
{
    // A double click or Enter comes here. When the press that led to it was taken already,
    // TakeChoice stops the second jump.
    auto* list = static_cast<ResultList*>(event.GetEventObject());
    if (TakeChoice(list, static_cast<int>(event.GetIndex())))
        ChooseEntry(list, static_cast<int>(event.GetIndex()));
}

void ResultsFrameClass::OnDocumentChanged(DocumentEvent& event)
{
    // The reference panels listen for the same event; without Skip, handlers bound earlier would
    // not get it.
    event.Skip();
    // The record is read only when a heading became current and is meant for the history.
    if (event.Change() == DocumentChange::CurrentHeading && event.ToHistory())
        AppendHistoryEntry(*event.Record(), event.Record()->CzId());
}

void ResultsFrameClass::OnSearchTextEnter(wxCommandEvent& event)
{
    // Enter in the search box does the same as the Find button.
    OnFind(event);
}
