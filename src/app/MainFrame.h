#pragma once

#include "KzvVersion.h"

#include <wx/frame.h>

#include <memory>

class Document;
class DocumentEvent;
class FoundJournal;
struct JournalEdits;
class SeeAlsoTextCtrlClass;
class wxTreeEvent;

class MainFrameClass : public wxFrame
{
public:
    MainFrameClass(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrameClass() override;

    virtual void OnCloseWindow(wxCloseEvent& event);

    // Shows the document's file name and whether it is modified.
    void UpdateTitle();

    // Gives true when the command that asks may go on.
    bool AskSave(const wxString& caption, const wxString& message);
    // Before the document is replaced: asks whether to save its unsaved
    // changes; true when it may go.
    bool MayReplaceDocument(const wxString& caption);

    void OnExit(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    // Reads a thesaurus another system published (MARC 21 authority
    // records) into a new, unsaved document.
    void OnImport(wxCommandEvent& event);
    void OnFindByName(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCopyLabel(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnFastDelete(wxCommandEvent& event);

    // Opens a file, offering first the unsaved edits that an editor which
    // stopped left of it.
    void OpenFile(const wxString& path);
    // At a start without a file: offers the unsaved edits of a thesaurus
    // never saved.
    void OfferUnsavedRecovery();
    void OnCzSelChanged(wxTreeEvent& event);
    void OnEnSelChanged(wxTreeEvent& event);

    wxString CmdLineFileName;
    SeeAlsoTextCtrlClass* CzSeePanel = nullptr;
    SeeAlsoTextCtrlClass* CzAlsoPanel = nullptr;
    SeeAlsoTextCtrlClass* EnSeePanel = nullptr;
    SeeAlsoTextCtrlClass* EnAlsoPanel = nullptr;

private:
    void BuildMenus();
    void BuildWindows();
    // Binds the commands of the search window and the Czech tree whose
    // handlers live with the exports.
    void BindExportCommands();
    void OnDocumentChanged(DocumentEvent& event);
    // Names in the menu what Undo and Redo would do, and enables them.
    void UpdateUndoMenu();
    // Reads source (a file, or nothing for an empty document) and takes the
    // journal's edits into it, up to the first that does not fit; as a new,
    // unsaved document when unsaved. False, with the journal reported and
    // left, when none fits.
    bool Recover(FoundJournal& journal, const JournalEdits& edits, const wxString& source, bool unsaved);

    // The thesaurus edited; the program-wide document pointer names it.
    std::unique_ptr<Document> document;

    wxDECLARE_EVENT_TABLE();
};

// The program's name, which titles its message boxes, and the main window's
// title; never translated.
#define KZV_PROGRAM_NAME "KZV Manager"
inline constexpr const char* ProgramName = KZV_PROGRAM_NAME;
inline constexpr const char* ProgramTitle = KZV_PROGRAM_NAME " " KZV_VERSION;

// The main window, set when it is created.
extern MainFrameClass* MainFrame;

// Builds and shows the main window and loads the command-line file, if any:
// the start of the program after the locale is set up.
MainFrameClass* StartMainWindow(const wxString& cmdLineFileName);
