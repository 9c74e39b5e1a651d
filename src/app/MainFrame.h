#pragma once

#include "core/TextEncoding.h"

#include <wx/frame.h>
#include <cstdint>

class SeeAlsoTextCtrlClass;
class wxTreeEvent;

class MainFrameClass : public wxFrame
{
public:
    MainFrameClass(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrameClass() override;

    virtual void OnCloseWindow(wxCloseEvent& event);

    void UpdateTitle(bool modified);
    void SetModified(bool flag);

    // Gives true when the command that asks may go on.
    bool AskSave(const wxString& caption, const wxString& message);

    void OnExit(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnFindByName(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnCopyLabel(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnFastDelete(wxCommandEvent& event);
    void OnCzSelChanged(wxTreeEvent& event);
    void OnEnSelChanged(wxTreeEvent& event);

    wxString FileName;
    uint32_t LinesRead = 0;
    wxString CmdLineFileName;
    bool Syncing = false;
    SeeAlsoTextCtrlClass* CzSeePanel = nullptr;
    SeeAlsoTextCtrlClass* CzAlsoPanel = nullptr;
    SeeAlsoTextCtrlClass* EnSeePanel = nullptr;
    SeeAlsoTextCtrlClass* EnAlsoPanel = nullptr;

    // How the document's file was encoded; saving writes it the same way.
    FileTextFormat FileFormat;

private:
    void BuildMenus();
    void BuildWindows();

    wxDECLARE_EVENT_TABLE();
};

// Builds and shows the main window and loads the command-line file, if any:
// the start of the program after the locale is set up.
MainFrameClass* StartMainWindow(const wxString& cmdLineFileName);
