/*
 * Drives the real main window for tests and reads back what it did. Events passed to
 * ProcessWindowEvent run their handlers before the helper returns, while simulated mouse and key
 * input arrives only through the event loop, so after it a test has to call Pump or WaitFor. The
 * fixture puts its log target and file dialog answers in place before the window starts and takes
 * them away after it has closed. The dialog hooks either answer a modal dialog unseen or let it
 * open and act on it from inside its loop.
 */
#include "Harness.h"

#include "app/App.h"

#include "core/HeadingWriter.h"
#include "core/RecordText.h"
#include "model/LabelLookup.h"
#include "model/ThesaurusFile.h"
#include "model/TreeHeadings.h"
#include "search/ResultsFrame.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <chrono>
#include <fstream>
#include <random>

LogCapture::LogCapture()
{
    previous = wxLog::SetActiveTarget(this);
}

// Puts back the target found at construction, so nested captures must end in the reverse order of
// their start.
LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(previous);
}

std::vector<wxString> LogCapture::Texts(wxLogLevel level) const
{
    std::vector<wxString> texts;
    for (const Entry& entry : entries)
        if (entry.Level == level)
            texts.push_back(entry.Text);
    return texts;
}

// Being the active target, this replaces the one that would show status messages, so it puts them
// into the status bar itself. The frame given to wxLogStatus travels as a number in the record;
// without one, or with null, the main frame is used. The message is recorded even when no status
// bar can show it.
void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    if (level == wxLOG_Status)
    {
        wxUIntPtr ptr = 0;
        wxFrame* target = MainFrame;
        if (info.GetNumValue(wxLOG_KEY_FRAME, &ptr) && ptr)
            target = reinterpret_cast<wxFrame*>(ptr);
        if (target && target->GetStatusBar())
            target->SetStatusText(msg);
    }
    entries.push_back({level, msg});
}

// Returning wxID_NONE lets the dialog open as usual. The queued call then runs onShown, which has
// to bring about the closing within five seconds; after that the test fails and the dialog is
// ended with wxID_ABORT.
int DialogWatch::Enter(wxDialog* dialog)
{
    // Runs inside the dialog's own event loop.
    dialog->CallAfter([this, dialog] {
        onShown(dialog);
        // A click gone astray must not leave the run waiting for ever.
        if (!WaitFor([dialog] { return !dialog->IsModal(); }, 5000))
        {
            ADD_FAILURE() << "the dialog is still open";
            dialog->EndModal(wxID_ABORT);
        }
    });
    return wxID_NONE;
}

// The flag pairs each registration with one removal, so a repeated Start or Stop does nothing.
void RefuseDialogs::Start()
{
    if (!started)
        Register();
    started = true;
}

void RefuseDialogs::Stop()
{
    if (started)
        Unregister();
    started = false;
}

// Any result but wxID_NONE becomes the result of ShowModal without the dialog being shown. The
// failure is recorded and the test runs on with that answer; the message text is added only for
// message boxes, other dialogs give just their title.
int RefuseDialogs::Enter(wxDialog* dialog)
{
    wxString text = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        text += ": " + box->GetMessage();
    ADD_FAILURE() << "unexpected dialog: " << text;
    return answer;
}

// The bracketed texts make a failed read show up as itself in a comparison, where an empty string
// could pass for an empty clipboard text.
wxString ReadClipboard()
{
    wxClipboardLocker locker;
    if (!locker)
        return "<clipboard closed>";
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return "<no text>";
    return data.GetText();
}

void WriteClipboard(const wxString& text)
{
    wxClipboardLocker locker;
    // The locker can be tested only through its operator!, hence the double negation.
    ASSERT_FALSE(!locker);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

// Reads the path's bytes as UTF-8; bytes that are not valid UTF-8 give an empty string.
wxString ToWx(const std::filesystem::path& path)
{
    return wxString::FromUTF8(path.string());
}

// Runs for the whole time even when nothing happens; zero milliseconds handle no events at all.
// Where there is a condition to wait for, WaitFor returns sooner.
void Pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// The pause lets the scrolling settle before the rectangle is read. The click lands 4 pixels
// inside the label's left edge at half its height: a label at y 40, 20 high, is hit at y 50.
void ClickItemLabel(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->EnsureVisible(item);
    Pump(30);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.GetHeight() / 2)));
    sim.MouseClick();
}

// The pointer is parked near the tree's lower right corner because without a window manager
// simulated keys go to the window under the pointer. Focus arrives later than SetFocus returns, so
// it is waited for.
void FocusOn(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->SelectItem(item);
    wxUIActionSimulator().MouseMove(tree->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
    tree->GetParent()->Raise();
    tree->SetFocus();
    ASSERT_TRUE(WaitFor([tree] { return wxWindow::FindFocus() == tree; }));
}

// Aims 20 pixels right of and 8 below the list's corner, so it hits the first line only while the
// list is scrolled to its top. The pause lets the move arrive before the click.
void ClickFirstLine(ResultList* list)
{
    const wxRect rect = list->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetLeft() + 20, rect.GetTop() + 8);
    Pump(50);
    sim.MouseClick();
}

// Sends the button's event directly, so the handler runs even if the button is disabled or hidden.
// A missing button fails the test but ends only this function, not the calling test.
void PressSearchButton(int id)
{
    auto* button = wxDynamicCast(ResultsFrame->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// SetSelection sends no event, so the one a user's choice would cause is sent by hand, with index
// and text filled in. The mode must be a valid index of the choice.
void ChooseSearchMode(int mode)
{
    wxChoice* choice = ResultsFrame->ListModeChoice;
    choice->SetSelection(mode);
    wxCommandEvent event(wxEVT_CHOICE, ID_ListModeChoice);
    event.SetEventObject(choice);
    event.SetInt(mode);
    event.SetString(choice->GetString(mode));
    choice->ProcessWindowEvent(event);
}

// SetValue alone would leave the box's handler uncalled, so the event follows it.
void Tick(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void SelectEntry(ResultList* list, int index)
{
    list->SetSelection(index);
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = index;
    list->ProcessWindowEvent(event);
}

// Sets only the values and sends no events, unlike Tick, so handlers of these check boxes do not
// run.
void SetSearchFields(const SearchFields& fields)
{
    ResultsFrame->LanguageChoice->SetSelection(fields.Language);
    ResultsFrame->LabelsCheckBox->SetValue(fields.Labels);
    ResultsFrame->SeeCheckBox->SetValue(fields.See);
    ResultsFrame->AlsoCheckBox->SetValue(fields.Also);
    ResultsFrame->SubtreeCheckBox->SetValue(fields.Subtree);
}

// Leaves the language and field boxes as they are, so an earlier search in the same window still
// has its effect on this one.
void FindInSearchWindow(const wxString& text, int mode)
{
    ResultsFrame->SearchText->SetValue(text);
    ChooseSearchMode(mode);
    PressSearchButton(ID_FindButton);
}

// The fields are set after the mode's handler has run, so the search sees them as given whatever
// that handler did to them.
void FindInSearchWindow(const wxString& text, int mode, const SearchFields& fields)
{
    ResultsFrame->SearchText->SetValue(text);
    ChooseSearchMode(mode);
    SetSearchFields(fields);
    PressSearchButton(ID_FindButton);
}

// The condition is tested before the clock, so one already true succeeds even with a zero limit,
// and one that comes true during the last round still counts.
bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return true;
}

void MainWindowTest::SetUp()
{
    // Created before the window, so messages logged while it starts are captured too.
    log = new LogCapture;
    // Each request is noted even when no answer is queued; answers are used up from the front, and
    // once they run out an empty string is returned. The lambda holds the fixture's address, so
    // TearDown has to replace it before the fixture goes.
    SetFileDialogAnswer([this](const wxString& message, long style, const wxString& proposed) {
        fileDialogMessages.push_back(message);
        fileDialogStyles.push_back(style);
        fileDialogProposals.push_back(proposed);
        if (fileDialogAnswers.empty())
            return wxString();
        wxString answer = fileDialogAnswers.front();
        fileDialogAnswers.erase(fileDialogAnswers.begin());
        return answer;
    });
    frame = StartMainWindow(wxString());
    Pump(20);
}

// Does nothing when the window is already gone, so a test may close it itself before TearDown.
void MainWindowTest::CloseMainWindow()
{
    if (!MainFrame)
        return;
    // Closing goes through the program's own close handler.
    CurrentDocument->SetModified(false);
    // Close returns before the frame is destroyed, which happens later in the event loop; hence
    // the wait for MainFrame to become null.
    MainFrame->Close(false);
    WaitFor([] { return MainFrame == nullptr; }, 5000);
    frame = nullptr;
}

// The log and the file dialog answers stay in place, so entries captured before the restart are
// still there after it.
void MainWindowTest::Restart(const wxString& cmdLineFile)
{
    CloseMainWindow();
    frame = StartMainWindow(cmdLineFile);
    Pump(20);
}

// The window closes first, while its messages and file requests still have somewhere to go;
// deleting the log then restores the earlier target.
void MainWindowTest::TearDown()
{
    CloseMainWindow();
    SetFileDialogAnswer({});
    delete log;
    log = nullptr;
}

void MainWindowTest::LoadLines(const std::string& text)
{
    LoadFile("load.txt", text);
}

std::filesystem::path MainWindowTest::LoadFile(const std::string& name, const std::string& bytes)
{
    const auto path = temp.Write(name, bytes);
    LoadThesaurus(ToWx(path));
    return path;
}

// The checked state travels as the event's integer, which is what IsChecked reads.
void MainWindowTest::Command(int id, bool checked)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    event.SetInt(checked ? 1 : 0);
    frame->ProcessWindowEvent(event);
}

// The tree's command handlers work on ContextItem, not on anything in the event, so it must be set
// before the event is sent.
void MainWindowTest::TreeCommand(int id, const wxTreeItemId& item)
{
    CzTree->ContextItem = item;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(CzTree);
    CzTree->ProcessWindowEvent(event);
}

// Runs the handler alone and does not set the item's text afterwards, as EndLabelEdit does. The
// label must exist, since Cz gives a null item otherwise.
void MainWindowTest::Rename(const wxString& czLabel, const wxString& newLabel)
{
    wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, CzTree, Cz(czLabel));
    end.SetLabel(newLabel);
    CzTree->ProcessWindowEvent(end);
}

// Does the control's part as well: the text is shown unless a handler vetoed it. An empty label,
// for example, is vetoed by both trees, so the old text stays.
void MainWindowTest::EndLabelEdit(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& label)
{
    wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, tree, item);
    end.SetLabel(label);
    if (!tree->ProcessWindowEvent(end) || end.IsAllowed())
        tree->SetItemText(item, label);
}

void MainWindowTest::RenameEnglish(const wxTreeItemId& czItem, const wxString& enLabel)
{
    EndLabelEdit(EnTree, CzTree->Record(czItem)->EnId, enLabel);
}

// The command opens the edit box only through CallAfter, so the box is waited for. A new child
// goes first under its parent, hence front(). A label the tree refuses, such as one already in
// use, fails the last check.
void MainWindowTest::NewChild(const wxTreeItemId& parent, const wxString& label)
{
    TreeCommand(ID_NewChild, parent);
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() != nullptr; }));
    const wxTreeItemId item = ChildrenOf(*CzTree, parent).front();
    CzTree->GetEditControl()->SetValue(label);
    CzTree->EndEditLabel(item, false);
    ASSERT_TRUE(WaitFor([] { return CzTree->GetEditControl() == nullptr; }));
    ASSERT_EQ(CzTree->Record(item)->CzLabel, label);
}

// Searches level by level, so of several headings with the same label the one nearest the root is
// found, and within a level the first. The root itself is not compared; no match gives a null
// item.
wxTreeItemId MainWindowTest::Cz(const wxString& label) const
{
    std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
    while (!pending.empty())
    {
        const wxTreeItemId item = pending.front();
        pending.erase(pending.begin());
        const std::vector<wxTreeItemId> children = ChildrenOf(*CzTree, item);
        for (const wxTreeItemId& child : children)
            if (CzTree->Record(child)->CzLabel == label)
                return child;
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return wxTreeItemId();
}

ItemData* MainWindowTest::Rec(const wxString& czLabel) const
{
    return CzTree->Record(Cz(czLabel));
}

wxString MainWindowTest::Status() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

// Gives the texts as shown, which can differ from the stored labels when the tree shortens a long
// one.
std::vector<wxString> MainWindowTest::CzChildren(const wxTreeItemId& item) const
{
    std::vector<wxString> labels;
    for (const wxTreeItemId& child : ChildrenOf(*CzTree, item))
        labels.push_back(CzTree->GetItemText(child));
    return labels;
}

std::vector<wxString> MainWindowTest::EnChildren(const wxTreeItemId& item) const
{
    std::vector<wxString> labels;
    for (const wxTreeItemId& child : ChildrenOf(*EnTree, item))
        labels.push_back(EnTree->GetItemText(child));
    return labels;
}

std::vector<wxString> MainWindowTest::ListTexts(const ResultList* list) const
{
    std::vector<wxString> texts;
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        texts.push_back(list->GetString(i));
    return texts;
}

// Replaces the queue, so answers left over from before are dropped.
void MainWindowTest::AnswerFileDialogs(std::vector<wxString> answers)
{
    fileDialogAnswers = std::move(answers);
}

// Pairs each entry with the Czech label of its heading, as "label: text"; an entry that leads to
// no heading starts with "-".
std::vector<wxString> MainWindowTest::LabelledEntries(const ResultList* list) const
{
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < list->GetCount(); ++i)
    {
        const wxTreeItemId item = EntryItem(list, i);
        entries.push_back((item.IsOk() ? CzTree->Record(item)->CzLabel.ToWx() : wxString("-")) + ": " +
                          list->GetString(i));
    }
    return entries;
}

void MouseDragInCzTree(const wxPoint& clientStart, const wxPoint& clientEnd)
{
    const wxPoint start = CzTree->ClientToScreen(clientStart);
    const wxPoint end = CzTree->ClientToScreen(clientEnd);
    // The tree starts a drag only after a few motion events with the button down.
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    Pump(30);
    sim.MouseDown();
    Pump(30);
    for (int step = 1; step <= 8; ++step)
    {
        // Multiplying before dividing makes the last step end exactly on the target: over 20
        // pixels step 1 moves 2 and step 8 all 20, while dividing first would stop at 16.
        sim.MouseMove(start + (end - start) * step / 8);
        Pump(30);
    }
    // The release is only queued here; the drop is handled once the caller pumps events.
    sim.MouseUp();
}

// Writes the present tree in the document's own format to memory, so unsaved changes are included
// and no file is touched.
std::string MainWindowTest::DocumentText()
{
    std::string text;
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    EXPECT_TRUE(WriteThesaurusText(headings.List, CurrentDocument->FileFormat, text));
    return text;
}

// Checks the whole subtree below the heading, but not the heading's own texts. With sameOrder
// false, English siblings may stand in another order, yet their number and parent must still
// agree. A failed ASSERT leaves only its own level of the recursion; the levels above go on.
void MainWindowTest::ExpectTreesPaired(const wxTreeItemId& czParent, bool sameOrder)
{
    const ItemData* parent = CzTree->Record(czParent);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->CzId(), czParent);
    const std::vector<wxTreeItemId> cz = ChildrenOf(*CzTree, czParent);
    const std::vector<wxTreeItemId> en = ChildrenOf(*EnTree, parent->EnId);
    ASSERT_EQ(cz.size(), en.size()) << parent->CzLabel;
    for (size_t i = 0; i < cz.size(); ++i)
    {
        const wxTreeItemId& child = cz[i];
        const ItemData* record = CzTree->Record(child);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->CzId(), child);
        ASSERT_TRUE(record->EnId.IsOk()) << record->CzLabel;
        if (sameOrder)
        {
            EXPECT_EQ(record->EnId, en[i]) << record->CzLabel;
        }
        // Both items must lead to the very same record, not to equal copies.
        EXPECT_EQ(EnTree->GetItemData(record->EnId), record) << record->CzLabel;
        EXPECT_EQ(EnTree->GetItemParent(record->EnId), parent->EnId) << record->CzLabel;
        EXPECT_EQ(CzTree->Handles.Item(record->Handle), child) << record->CzLabel;
        EXPECT_EQ(CzTree->GetItemText(child), record->CzLabel.ToWx());
        EXPECT_EQ(EnTree->GetItemText(record->EnId), record->EnLabel.ToWx());
        ExpectTreesPaired(child, sameOrder);
    }
}

// Checks LinkToCzId against a plain walk over the tree, once for each language. A label on one
// heading must give that heading; one on two headings, or an empty one, must give null. The root
// is left out, as only children are gathered.
void MainWindowTest::ExpectLabelLookupsAsTheWalk()
{
    for (const bool czech : {true, false})
    {
        std::map<std::string, std::vector<wxTreeItemId>> carriers;
        std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
        while (!pending.empty())
        {
            const wxTreeItemId item = pending.back();
            pending.pop_back();
            for (const wxTreeItemId& child : ChildrenOf(*CzTree, item))
            {
                const ItemData* record = CzTree->Record(child);
                carriers[std::string((czech ? record->CzLabel : record->EnLabel).View())].push_back(child);
                pending.push_back(child);
            }
        }
        // Indexing adds the key with an empty list, so a label nobody carries is looked up as
        // well.
        carriers["no heading has this label"];
        for (const auto& [label, items] : carriers)
        {
            const wxString text = wxString::FromUTF8(label);
            if (HasWildcards(label))
                continue; // a pattern matches more than its equals
            const wxTreeItemId expected = items.size() == 1 && !label.empty() ? items.front() : wxTreeItemId();
            EXPECT_EQ(LinkToCzId(CzTree, text, czech), expected)
                << (czech ? "Czech " : "English ") << label << " on " << items.size() << " headings";
        }
    }
}

// OnBeginDrag takes its heading from PressedItem and ignores the event's item. The result is false
// for the root and for a null item.
bool MainWindowTest::BeginDrag(const wxTreeItemId& source)
{
    CzTreeWindow()->PressedItem = source; // as a press on its label leaves it
    wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, CzTree);
    begin.SetItem(source);
    begin.Veto(); // the control refuses unless the handler allows
    CzTree->ProcessWindowEvent(begin);
    return begin.IsAllowed();
}

// The heading to move is the DraggedItem an allowed BeginDrag left behind; without it the handler
// returns at once.
void MainWindowTest::EndDrag(const wxTreeItemId& target)
{
    wxTreeEvent end(wxEVT_TREE_END_DRAG, CzTree);
    end.SetItem(target);
    CzTree->ProcessWindowEvent(end);
}

void MainWindowTest::Drag(const wxTreeItemId& source, const wxTreeItemId& target)
{
    ASSERT_TRUE(BeginDrag(source));
    EndDrag(target);
}

void DialogFreeTest::SetUp()
{
    // Dialogs are refused only once the window has started, and TearDown ends that before the
    // window closes.
    MainWindowTest::SetUp();
    refuse.Start();
}

void DialogFreeTest::TearDown()
{
    refuse.Stop();
    MainWindowTest::TearDown();
}

// Lets the dialog open and looks at it every 100 ms from inside its own loop. Pressed is not
// cleared here, so once it is set a further dialog gets no answer before the time limit.
int AnswerNextDialog::Enter(wxDialog* dialog)
{
    Shown = true;
    ticks = 0;
    pointedAt = false;
    timer.Bind(wxEVT_TIMER, [this, dialog](wxTimerEvent&) { Tick(dialog); });
    timer.Start(100);
    return wxID_NONE;
}

void AnswerNextDialog::Tick(wxDialog* dialog)
{
    using GetWindow = void* (*)(void*);
    using IsViewable = int (*)(void*);
    using GetOrigin = int (*)(void*, int*, int*);
    using Respond = void (*)(void*, int);
    using Close = void (*)(void*);
    // The GTK functions are looked up by name in the running process, which needs no GTK headers;
    // a name not found gives null, and the steps that need it are skipped or fail.
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto isViewable = reinterpret_cast<IsViewable>(dlsym(RTLD_DEFAULT, "gdk_window_is_viewable"));
    static const auto getOrigin = reinterpret_cast<GetOrigin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    // What GTK does when the window manager's close box is clicked.
    static const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
    ++ticks;
    // Read anew at each tick, as GTK's message box is created only after the hook has returned.
    void* widget = dialog->GetHandle();
    void* window = widget && getWindow ? getWindow(widget) : nullptr;
    // Answered once the box is on the screen.
    if (!Pressed && window && isViewable && getOrigin && isViewable(window))
    {
        if (key == CloseBox)
        {
            ASSERT_TRUE(close);
            close(widget);
            Pressed = true;
        }
        else
        {
            // Without a window manager keys go to the window under the
            // pointer: the key once the pointer is on the box.
            int x = 0, y = 0;
            getOrigin(window, &x, &y);
            const wxPoint onTheBox(x + 10, y + 10);
            wxUIActionSimulator sim;
            // Moving and typing take separate ticks: the key is sent only once the pointer is seen
            // to have arrived, or it could go to another window.
            if (!pointedAt)
            {
                sim.MouseMove(onTheBox);
                pointedAt = true;
            }
            else if (wxGetMousePosition() == onTheBox)
            {
                sim.Char(key);
                Pressed = true;
            }
        }
    }
    // Sixty ticks of 100 ms give the answer about six seconds; then the test fails and the box is
    // cancelled so that the run can go on.
    if (ticks == 60 && widget && respond)
    {
        ADD_FAILURE() << "the answer did not close the question";
        respond(widget, -6); // GTK_RESPONSE_CANCEL
    }
}

CzechSession::CzechSession()
{
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG for messages, so they must be out
    // of the way before LANG can choose Czech. Only variables that were set are kept.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
    {
        wxString value;
        if (wxGetEnv(name, &value))
            savedEnvironment[name] = value;
        wxUnsetEnv(name);
    }
    wxSetEnv("LANG", "cs_CZ.UTF-8");
    locale = InitLocale();
}

CzechSession::~CzechSession()
{
    locale.reset();
    // LANG may have been unset before and so be absent from the saved values; it is removed first
    // and comes back only if it was there.
    wxUnsetEnv("LANG");
    for (const auto& [name, value] : savedEnvironment)
        wxSetEnv(name, value);
}
