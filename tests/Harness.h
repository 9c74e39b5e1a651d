#pragma once

// Test harness: the real main window under Xvfb, a captured wx log, file
// dialogs answered by the test, and helpers to find headings and files.

#include "TempDir.h"
#include "app/MainFrame.h"
#include "model/Document.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/ResultList.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "search/ResultsFrame.h"
#include "trees/CzTreeClass.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxCheckBox;

// Takes down a message box's text and answers it.
class MessageTakenDown : public wxExpectModalBase<wxMessageDialog, MessageTakenDown>
{
public:
    MessageTakenDown(wxString* text, int answer = wxID_OK) : text(text), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *text = dialog->GetMessage();
        return answer;
    }

private:
    wxString* text;
    int answer;
};

// Collects errors, warnings and messages instead of showing message boxes;
// status messages still go to the frame's status bar, as in the program.
class LogCapture : public wxLog
{
public:
    struct Entry
    {
        wxLogLevel Level;
        wxString Text;
    };

    LogCapture();
    ~LogCapture() override;

    std::vector<wxString> Texts(wxLogLevel level) const;
    std::vector<wxString> Errors() const { return Texts(wxLOG_Error); }
    std::vector<wxString> Warnings() const { return Texts(wxLOG_Warning); }
    void Clear() { entries.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<Entry> entries;
    wxLog* previous = nullptr;
};

// Reports through GoogleTest, and cancels a dialog that nobody expected
// instead of showing it, which would block the run.
class GTestModalHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// wxTEST_DIALOG in every test: an unexpected dialog fails the test and is
// cancelled rather than left open.
#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

// While started, and outside wxTEST_DIALOG, no dialog may appear: one that
// does fails the test and gets this answer instead of waiting for a user.
class RefuseDialogs : public wxModalDialogHook
{
public:
    explicit RefuseDialogs(int answer = wxID_CANCEL) : answer(answer) {}
    ~RefuseDialogs() override { Stop(); }
    void Start();
    void Stop();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    int answer;
    bool started = false;
};

// Lets a real dialog open, and hands it to the test once it is up.
class DialogWatch : public wxModalDialogHook
{
public:
    explicit DialogWatch(std::function<void(wxDialog*)> onShown) : onShown(std::move(onShown)) { Register(); }
    ~DialogWatch() override { Unregister(); }

    bool Closed = false;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override { Closed = true; }

private:
    std::function<void(wxDialog*)> onShown;
};


// Lets the next message box show as GTK shows it and answers it as a user
// does: a key pressed on it (Enter takes the default answer, Escape), or its
// close box. wxTEST_DIALOG would answer in place of the dialog, and so would
// never see which button GTK makes the default or what it makes of Escape.
// Should the box not close, it is answered Cancel after a while so that the
// run does not hang, and the test fails.
class AnswerNextDialog : public wxModalDialogHook
{
public:
    // A key, or CloseBox.
    static constexpr int CloseBox = -1;
    explicit AnswerNextDialog(int key) : key(key) { Register(); }
    ~AnswerNextDialog() override { Unregister(); }

    bool Shown = false;
    bool Pressed = false;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override { timer.Stop(); }

private:
    void Tick(wxDialog* dialog);

    int key;
    wxTimer timer;
    int ticks = 0;
    bool pointedAt = false;
};

// The program's texts in Czech while it lives, as on a Czech desktop; the
// environment and English come back after. The main window is to be started
// anew after it is made and closed before it goes.
class CzechSession
{
public:
    CzechSession();
    ~CzechSession();
    bool IsOk() const { return locale && locale->IsOk(); }

private:
    std::map<wxString, wxString> savedEnvironment;
    std::unique_ptr<wxLocale> locale;
};

// The clipboard's text, or a marker text when it holds none.
wxString ReadClipboard();
void WriteClipboard(const wxString& text);
wxString ToWx(const std::filesystem::path& path);

// Real mouse clicks, as a user makes them: on the label of a tree item, and
// on the first line of a list.
void ClickItemLabel(wxTreeCtrl* tree, const wxTreeItemId& item);
void ClickFirstLine(ResultList* list);

// Selects the item and puts the keyboard focus into its tree, as a click
// does; without a window manager keys go to the window under the pointer,
// so the pointer is moved into the tree.
void FocusOn(wxTreeCtrl* tree, const wxTreeItemId& item);

// A press on a button of the search window, as the button reports it.
void PressSearchButton(int id);

// The Czech tree as the window the user works with.
inline CzTreeClass* CzTreeWindow()
{
    return static_cast<CzTreeClass*>(CzTree);
}

// The search window's controls set as a user sets them, each change reported
// as the toolkit reports it.
void ChooseSearchMode(int mode);
void Tick(wxCheckBox* box, bool value);
void SelectEntry(ResultList* list, int index);

// Which texts of which language the search window looks at.
struct SearchFields
{
    int Language = 0; // Czech
    bool Labels = true;
    bool See = false;
    bool Also = false;
    bool Subtree = false;
};
// Sets the field controls without reporting clicks, so that the Duplicates
// mode's rules between the boxes do not change what was set.
void SetSearchFields(const SearchFields& fields);

// Puts the text into the search field, chooses the mode and presses Find.
void FindInSearchWindow(const wxString& text, int mode);
void FindInSearchWindow(const wxString& text, int mode, const SearchFields& fields);

// Yields to the toolkit until done() holds or the time runs out.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 3000);
void Pump(int milliseconds = 50);
// A drag with the real mouse between two points of the Czech tree, in its
// client coordinates.
void MouseDragInCzTree(const wxPoint& clientStart, const wxPoint& clientEnd);

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the main window and starts the program anew, as with this
    // command-line argument.
    void Restart(const wxString& cmdLineFile);
    void CloseMainWindow();

    // Loads a thesaurus given as UTF-8 text lines joined by "\n".
    void LoadLines(const std::string& text);
    // Writes the bytes into a file of the test's folder and loads it.
    std::filesystem::path LoadFile(const std::string& name, const std::string& bytes);

    // Runs a command of the main window through its event table.
    void Command(int id, bool checked = false);
    // Runs a context-menu command of the Czech tree on the given heading.
    void TreeCommand(int id, const wxTreeItemId& item);
    // Gives the heading with this Czech label a new one, as an in-place edit
    // of the Czech tree ends.
    void Rename(const wxString& czLabel, const wxString& newLabel);
    // Ends an in-place edit of the item with the label, as the tree does
    // once Enter is pressed: the item shows the label unless it was refused.
    static void EndLabelEdit(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& label);
    // Gives the heading a new English label, as an in-place edit of the
    // English tree ends.
    static void RenameEnglish(const wxTreeItemId& czItem, const wxString& enLabel);
    void RenameEnglish(const wxString& czLabel, const wxString& enLabel) { RenameEnglish(Cz(czLabel), enLabel); }
    // A new first child, its label typed into the label edit that starts with
    // it and taken as the edit ends.
    void NewChild(const wxTreeItemId& parent, const wxString& label);

    // The Czech item of the heading with this Czech label (first in tree order).
    wxTreeItemId Cz(const wxString& label) const;
    ItemData* Rec(const wxString& czLabel) const;
    wxString Status() const;
    // Czech labels of the children of an item, in tree order.
    std::vector<wxString> CzChildren(const wxTreeItemId& item) const;
    std::vector<wxString> EnChildren(const wxTreeItemId& item) const;
    std::vector<wxString> ListTexts(const ResultList* list) const;
    // "Czech label of the heading: entry text" for every entry, "-" for an
    // entry that names no heading.
    std::vector<wxString> LabelledEntries(const ResultList* list) const;

    // The search window.
    ResultsFrameClass* Rf() const { return ResultsFrame; }

    // The bytes the document would be saved as, made as the save makes them
    // but kept in memory.
    static std::string DocumentText();
    // Begin and end of a drag of source onto target, as the tree raises them.
    static void Drag(const wxTreeItemId& source, const wxTreeItemId& target);
    // The begin of a drag; gives whether the tree let it start.
    static bool BeginDrag(const wxTreeItemId& source);
    static void EndDrag(const wxTreeItemId& target);
    // Every Czech item and its record, English item and parents agree; with
    // sameOrder, the English children also come in the order of the Czech
    // ones (a sort orders each tree by its own language).
    static void ExpectTreesPaired(const wxTreeItemId& czParent = CzTree->GetRootItem(), bool sameOrder = false);
    // Every label of every heading, in both languages, and a text no heading
    // carries, are looked up as a walk over the headings finds them.
    static void ExpectLabelLookupsAsTheWalk();

    // Answers the next file dialogs in order; an empty text cancels.
    void AnswerFileDialogs(std::vector<wxString> answers);

    MainFrameClass* frame = nullptr;
    LogCapture* log = nullptr;
    TempDir temp;
    std::vector<wxString> fileDialogAnswers;
    std::vector<wxString> fileDialogMessages;
    std::vector<long> fileDialogStyles;
    std::vector<wxString> fileDialogProposals;
};

// A window test in which, outside wxTEST_DIALOG, no dialog may appear; a
// test that lets a real one through stops the refusal for that while.
class DialogFreeTest : public MainWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    RefuseDialogs refuse;
};
