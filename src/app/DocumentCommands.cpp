#include "app/MainFrame.h"

#include "core/FileNames.h"
#include "model/Document.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"
#include "search/ResultsFrame.h"

#include <wx/clipbrd.h>
#include <wx/msgdlg.h>

#include <malloc.h>

namespace
{
// A document's tree items are freed into the C library's heap, which keeps
// the room for later: hundreds of megabytes after a large thesaurus. Hand it
// back to the system once the document is gone. (The record arena unmaps its
// chunks itself.)
void ReturnFreedMemory()
{
    malloc_trim(0);
}
} // namespace

bool MainFrameClass::AskSave(const wxString& caption, const wxString& message)
{
    for (;;)
    {
        wxMessageDialog question(this, message, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION);
        switch (question.ShowModal())
        {
            case wxID_CANCEL:
                return false;
            case wxID_NO:
                return true;
            default:
                break;
        }
        wxCommandEvent save;
        OnSave(save);
        if (!document->IsModified())
            return true;
        // Nothing was saved (the Save As dialog was cancelled or the write
        // failed): ask again.
    }
}

void MainFrameClass::OnNew(wxCommandEvent& /*event*/)
{
    if (document->IsModified() && !AskSave(_("New"), _("Save modified tree?")))
        return;
    ClearTrees();
    ReturnFreedMemory();
    document->FileFormat = FileTextFormat();
    document->SetFileName(wxString());
}

void MainFrameClass::OnLoad(wxCommandEvent& /*event*/)
{
    if (document->IsModified() && !AskSave(_("Load"), _("Save modified tree?")))
        return;
    wxString path = CmdLineFileName;
    if (path.empty())
    {
        path = ChooseFile(this, _("Load"), wxFD_OPEN);
        if (path.empty())
            return;
    }
    wxBusyCursor busy;
    OpenFile(path);
    // After the load, so that it first reuses what the old document freed.
    ReturnFreedMemory();
}

void MainFrameClass::OnSave(wxCommandEvent& event)
{
    const wxString fileName = document->FileName();
    if (fileName.empty())
    {
        OnSaveAs(event);
        return;
    }
    wxBusyCursor busy;
    wxLogStatus(this, _("Saving %s"), DisplayFileName(fileName));
    if (WriteThesaurus(fileName))
        document->Saved();
}

void MainFrameClass::OnSaveAs(wxCommandEvent& /*event*/)
{
    const wxString path = ChooseFile(this, _("Save As"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty())
        return;
    wxBusyCursor busy;
    wxLogStatus(this, _("Saving %s"), DisplayFileName(path));
    // The document takes the new name only once it is saved under it.
    if (!WriteThesaurus(path))
        return;
    document->SetFileName(path);
    document->Saved();
}

void MainFrameClass::OnExit(wxCommandEvent& /*event*/)
{
    Close(false);
}

void MainFrameClass::OnCloseWindow(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    if (document->IsModified() && !AskSave(_("Quit"), _("Save before exitting?")))
    {
        event.Veto();
        return;
    }
    // Saved, or not wanted: nothing to recover.
    document->Recovery.Drop();
    {
        wxBusyCursor busy;
        Show(false);
        if (ResultsFrame)
            ResultsFrame->Show(false);
        const TreeEventsOff eventsOff;
        CzTree->DeleteAllItems();
        EnTree->DeleteAllItems();
        ReturnFreedMemory();
    }
    event.Skip();
}

void MainFrameClass::OnUndo(wxCommandEvent& /*event*/)
{
    UndoLastStep();
}

void MainFrameClass::OnRedo(wxCommandEvent& /*event*/)
{
    RedoNextStep();
}

void MainFrameClass::OnCopyLabel(wxCommandEvent& /*event*/)
{
    wxWindow* focus = FindFocus();
    wxString text;
    // From the record where there is one: a tree shows a very long label
    // shortened. The roots have none.
    if (focus == CzTree && CzTree->GetSelection().IsOk())
    {
        const ItemData* record = CzTree->Record(CzTree->GetSelection());
        text = record ? record->CzLabel.ToWx() : CzTree->GetItemText(CzTree->GetSelection());
    }
    else if (focus == EnTree && EnTree->GetSelection().IsOk())
    {
        const ItemData* record = EnTree->Record(EnTree->GetSelection());
        text = record ? record->EnLabel.ToWx() : EnTree->GetItemText(EnTree->GetSelection());
    }
    else
        return;
    wxClipboardLocker locker;
    if (!locker)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

void MainFrameClass::OnFindByName(wxCommandEvent& /*event*/)
{
    ResultsFrame->Show(true);
    if (ResultsFrame->IsIconized())
        ResultsFrame->Iconize(false);
    ResultsFrame->Raise();
    ResultsFrame->SetFocus();
}

void MainFrameClass::OnFastDelete(wxCommandEvent& event)
{
    CzTree->FastDelete = event.IsChecked();
}
