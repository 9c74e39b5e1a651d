#include "app/MainFrame.h"

#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/ThesaurusImport.h"
#include "model/Document.h"
#include "model/FileDialogs.h"
#include "model/Globals.h"
#include "model/JournalReplay.h"
#include "model/ResultLists.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"
#include "search/ResultsFrame.h"

#include <wx/clipbrd.h>
#include <wx/msgdlg.h>

#include <malloc.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
// What an import could not carry over, in the search window's result list:
// each entry names the heading of the record it is about, where one came in.
void ShowImportLosses(const ImportedThesaurus& imported, const std::vector<wxTreeItemId>& items)
{
    // The new document starts with empty lists.
    if (imported.Losses.empty())
        return;
    std::unordered_map<std::string_view, size_t> headingOf;
    for (size_t i = 0; i < imported.Ids.size() && i < items.size(); ++i)
        if (!imported.Ids[i].empty())
            headingOf.emplace(imported.Ids[i], i);
    ResultEntries entries;
    entries.Reserve(imported.Losses.size());
    for (const ImportLoss& loss : imported.Losses)
    {
        const auto heading = loss.Subject.empty() ? headingOf.end() : headingOf.find(loss.Subject);
        entries.Add(ImportLossTranslated(loss), heading == headingOf.end() ? wxTreeItemId() : items[heading->second]);
    }
    ResultsFrame->CompareReport = false;
    ShowResults(std::move(entries));
    ResultsFrame->Show(true);
    ResultsFrame->Raise();
}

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

bool MainFrameClass::MayReplaceDocument(const wxString& caption)
{
    return !document->IsModified() || AskSave(caption, _("Save modified tree?"));
}

void MainFrameClass::OnNew(wxCommandEvent& /*event*/)
{
    if (!MayReplaceDocument(_("New")))
        return;
    ClearTrees();
    ReturnFreedMemory();
    document->FileFormat = FileTextFormat();
    document->SetFileName(wxString());
}

void MainFrameClass::OnLoad(wxCommandEvent& /*event*/)
{
    if (!MayReplaceDocument(_("Load")))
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

void MainFrameClass::OnImport(wxCommandEvent& /*event*/)
{
    if (!MayReplaceDocument(_("Import")))
        return;
    const wxString path = ChooseFile(this, _("Import"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty())
        return;
    wxBusyCursor busy;
    ImportedThesaurus imported;
    std::string error;
    ImportOptions options;
    options.KeepIds = false;
    // From the file: SKOS streams through the parser, never held whole.
    switch (ImportThesaurusFile(path, options, imported, error))
    {
    case ImportFileOutcome::Imported:
        break;
    case ImportFileOutcome::Unreadable:
        wxMessageBox(UnableToOpenMessage(path, wxString::FromUTF8(error)), _("Import"), wxOK | wxICON_ERROR, this);
        return;
    case ImportFileOutcome::Refused:
        wxMessageBox(wxString::Format(_("Cannot import %s: %s"), DisplayFileName(path), wxString::FromUTF8(error)),
                     _("Import"), wxOK | wxICON_ERROR, this);
        return;
    }
    const std::vector<wxTreeItemId> items = ShowNewThesaurus(imported.Headings);
    ReturnFreedMemory();
    ShowImportLosses(imported, items);

    const size_t headings = imported.Headings.size();
    const size_t losses = imported.Losses.size();
    wxString status = wxString::Format(wxPLURAL("Imported %zu heading from %s", "Imported %zu headings from %s",
                                                headings),
                                       headings, DisplayFileName(path));
    if (losses > 0)
        status = wxString::Format(wxPLURAL("%s; %zu thing not imported, listed in the search window",
                                           "%s; %zu things not imported, listed in the search window", losses),
                                  status, losses);
    wxLogStatus(this, "%s", status);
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
        document->Saved(HandleOrderOfSave());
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
    document->Saved(HandleOrderOfSave());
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
