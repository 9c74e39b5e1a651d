// Offering the unsaved edits that an editor which stopped (a crash, a kill, a
// power cut) left in its recovery journal.
#include "app/MainFrame.h"

#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/RecoveryJournal.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/JournalReplay.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"

#include <wx/datetime.h>
#include <wx/msgdlg.h>

namespace
{

void ReportUnusable(const FoundJournal& journal, const wxString& problem)
{
    wxLogError(_("Recovery data %s cannot be used (%s); it was left as it is."), FileNameFromBytes(journal.Path()),
               problem);
}

// The file is not what the edits start from: its stamp differs, or its bytes
// differ from the copy kept of what they start from.
bool FileChanged(const FoundJournal& journal, const std::string& path)
{
    if (StampOf(path) != journal.Header().BaseStamp)
        return true;
    const FileStamp copyStamp = StampOf(journal.BaseCopyPath());
    if (copyStamp.Size < 0)
        return false;
    std::string file;
    std::string copy;
    return !ReadFileBytes(FileNameFromBytes(path), file) ||
           !ReadFileBytes(FileNameFromBytes(journal.BaseCopyPath()), copy) || file != copy;
}

} // namespace

bool MainFrameClass::AskRecover(const wxString& what, time_t when, bool fileChanged)
{
    wxString message = wxString::Format(_("Unsaved changes to %s from %s were found. Recover them?"), what,
                                        wxDateTime(when).Format("%x %X"));
    if (fileChanged)
        message += "\n\n" + wxString(_("The file has changed on disk since. Recovered, the changes open as a new, "
                                       "unsaved thesaurus, and the file stays as it is."));
    wxMessageDialog question(this, message, _("Recover unsaved changes"), wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(_("&Recover"), _("&Discard"));
    return question.ShowModal() == wxID_YES;
}

bool MainFrameClass::Recover(FoundJournal& journal, const wxString& source, bool unsaved)
{
    wxBusyCursor busy;
    if (source.empty())
    {
        ClearTrees();
        document->FileFormat = FileTextFormat();
        document->SetFileName(wxString());
    }
    else
    {
        LoadThesaurus(source);
        if (document->FileName() != source)
            return false; // not read: reported
    }
    wxString problem;
    if (!ReplayJournal(journal.Entries(), problem))
    {
        ReportUnusable(journal, problem);
        return false;
    }
    document->History.LoseSavedState();
    if (unsaved)
    {
        // A journal of its own, starting from an empty document, before the
        // old one goes.
        document->SetFileName(wxString());
        document->Recovery.SetBase({}, {});
        // The journal's headings are numbered from its start, an empty
        // document: numbers of headings gone meanwhile would look made up.
        NumberAsLoaded();
        document->Recovery.Record(WholeDocumentStep(), StepDirection::Do);
        journal.Discard();
    }
    else
        document->Recovery.Continue(journal.Adopt());
    document->SetModified(true);
    SynchronizeTrees(CzTree->GetRootItem());
    return true;
}

void MainFrameClass::OpenFile(const wxString& path)
{
    const std::string pathBytes = FileNameBytes(path);
    for (FoundJournal& journal : FindJournals(RecoveryFolder(), RecoveryKey(pathBytes)))
    {
        if (journal.Header().FilePath != pathBytes)
            continue; // another file whose name hashes alike
        if (!journal.Problem().empty())
        {
            ReportUnusable(journal, journal.Problem());
            continue;
        }
        const bool changed = FileChanged(journal, pathBytes);
        if (changed && StampOf(journal.BaseCopyPath()).Size < 0)
        {
            ReportUnusable(journal, _("the file has changed on disk, and what the changes were made to was not kept"));
            continue;
        }
        if (!AskRecover(DisplayFileName(path), journal.Modified(), changed))
        {
            journal.Discard();
            continue;
        }
        if (Recover(journal, changed ? FileNameFromBytes(journal.BaseCopyPath()) : path, changed))
            return;
    }
    LoadThesaurus(path);
}

void MainFrameClass::OfferUnsavedRecovery()
{
    for (FoundJournal& journal : FindJournals(RecoveryFolder(), RecoveryKey({})))
    {
        if (!journal.Problem().empty() || !journal.Header().FilePath.empty())
        {
            ReportUnusable(journal, journal.Problem().empty() ? _("not of a new thesaurus") : journal.Problem());
            continue;
        }
        if (!AskRecover(_("a new thesaurus"), journal.Modified(), false))
        {
            journal.Discard();
            continue;
        }
        if (Recover(journal, wxString(), false))
            return;
        ClearTrees();
    }
}
