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

// What a journal left behind holds for the document, as the question tells it.
struct Offer
{
    // The file's name as shown, or empty for a thesaurus never saved.
    wxString What;
    time_t When = 0;
    JournalEdits Edits;
    // Part of the journal is cut short or damaged: only the edits before can
    // be recovered.
    bool Damaged = false;
    // The file changed on disk since, and the edits are recovered into a copy
    // of what they start from.
    bool FileChanged = false;
    // The file changed on disk since, and no copy of what the edits start
    // from was kept: none can be recovered.
    bool BaseLost = false;

    size_t Recoverable() const { return BaseLost ? 0 : Edits.Edits.size(); }
};

Offer OfferOf(const FoundJournal& journal, const wxString& what, const std::string& pathBytes)
{
    Offer offer;
    offer.What = what;
    offer.When = journal.Modified();
    if (journal.HeaderRead())
        offer.Edits = ReadJournalEdits(journal.Entries());
    offer.Damaged = !journal.Problem().empty() || offer.Edits.RestUnreadable;
    if (!pathBytes.empty() && !offer.Edits.Edits.empty())
    {
        offer.FileChanged = FileChanged(journal, pathBytes);
        offer.BaseLost = offer.FileChanged && StampOf(journal.BaseCopyPath()).Size < 0;
    }
    return offer;
}

enum class Answer
{
    Recover,
    Discard,
    // Escape, the close box or Not Now: the data stays, to be offered again.
    Later,
};

Answer Ask(wxWindow* parent, const Offer& offer)
{
    const wxString when = wxDateTime(offer.When).Format("%x %X");
    wxString message = offer.What.empty()
                           ? wxString::Format(_("Unsaved changes to a new thesaurus from %s were found."), when)
                           : wxString::Format(_("Unsaved changes to %s from %s were found."), offer.What, when);
    const size_t recoverable = offer.Recoverable();
    if (offer.BaseLost)
        message += " " + wxString(_("The file has changed on disk since, and what they were made to was not kept: "
                                    "they cannot be recovered."));
    else if (offer.Damaged && recoverable == 0)
        message += " " + wxString(_("The recovery data is cut short or damaged: no edit can be recovered."));
    else if (offer.Damaged)
        message += " " + wxString::Format(wxPLURAL("%zu edit can be recovered; the rest of the recovery data is cut "
                                                   "short or damaged.",
                                                   "%zu edits can be recovered; the rest of the recovery data is cut "
                                                   "short or damaged.",
                                                   recoverable),
                                          recoverable);
    if (recoverable > 0)
        message += " " + wxString(_("Recover them?"));
    if (offer.FileChanged && recoverable > 0)
        message += "\n\n" + wxString(_("The file has changed on disk since. Recovered, the changes open as a new, "
                                       "unsaved thesaurus, and the file stays as it is."));
    message += "\n\n" + wxString(_("Discard deletes the recovery data; this cannot be undone. Not Now keeps it, "
                                   "and it is offered again next time."));
    const wxString caption = _("Recover unsaved changes");
    if (recoverable == 0)
    {
        wxMessageDialog question(parent, message, caption, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
        question.SetOKCancelLabels(_("&Discard"), _("&Not Now"));
        return question.ShowModal() == wxID_OK ? Answer::Discard : Answer::Later;
    }
    wxMessageDialog question(parent, message, caption, wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
    question.SetYesNoCancelLabels(_("&Recover"), _("&Discard"), _("&Not Now"));
    switch (question.ShowModal())
    {
    case wxID_YES:
        return Answer::Recover;
    case wxID_NO:
        return Answer::Discard;
    default:
        return Answer::Later;
    }
}

} // namespace

bool MainFrameClass::Recover(FoundJournal& journal, const JournalEdits& edits, const wxString& source, bool unsaved)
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
    // Recovered as a new document, whose journal starts from an empty one:
    // the headings as read, then the edits as they were made. A file saved
    // with headings numbered otherwise than a load numbers them cannot start
    // so.
    std::optional<UndoStep> whole;
    if (unsaved && !edits.HandleOrder)
        whole = WholeDocumentStep();
    UndoHistory& history = document->History;
    wxString problem;
    const size_t applied = ReplayJournal(edits, history, problem);
    if (applied == 0)
    {
        ReportUnusable(journal, problem);
        return false;
    }
    if (applied < edits.Edits.size())
        wxLogWarning(wxPLURAL("Only the first %zu edit of %s could be recovered (%s).",
                              "Only the first %zu edits of %s could be recovered (%s).", applied),
                     applied, FileNameFromBytes(journal.Path()), problem);
    if (unsaved)
    {
        // A journal of its own before the old one goes. What the edits
        // started from is on no disk: undoing them leaves the document
        // modified.
        document->SetFileName(wxString());
        document->Recovery.SetBase({}, {});
        history.LoseSavedState();
        if (whole)
        {
            document->Recovery.RecordAsKept(*whole, StepDirection::DoApart);
            for (size_t i = 0; i < applied; ++i)
                document->Recovery.RecordAsKept(edits.Edits[i].Step, edits.Edits[i].Direction);
        }
        else
        {
            // The steps name headings by numbers that an empty document's
            // journal cannot give back: they go.
            history.Clear();
            history.LoseSavedState();
            NumberAsLoaded();
            document->Recovery.Record(WholeDocumentStep(), StepDirection::Do);
        }
        journal.Discard();
    }
    else
    {
        // Edits made after one that undoing leads back to the file start
        // a journal that numbers the file's headings as this one does.
        if (edits.HandleOrder)
            document->Recovery.SetBase(journal.Header().FilePath, journal.Header().BaseStamp, *edits.HandleOrder);
        document->Recovery.Continue(journal.Adopt(edits.EntriesOf(applied)));
    }
    document->SetModified(!history.AtSavedState());
    document->HistoryChanged();
    SynchronizeTrees(CzTree->GetRootItem());
    return true;
}

void MainFrameClass::OpenFile(const wxString& path)
{
    const std::string pathBytes = FileNameBytes(path);
    for (FoundJournal& journal : FindJournals(RecoveryFolder(), RecoveryKey(pathBytes)))
    {
        // Another file whose name hashes alike; a journal whose header is
        // damaged is taken by its name.
        if (journal.HeaderRead() && journal.Header().FilePath != pathBytes)
            continue;
        const Offer offer = OfferOf(journal, DisplayFileName(path), pathBytes);
        const Answer answer = Ask(this, offer);
        if (answer == Answer::Discard)
            journal.Discard();
        if (answer != Answer::Recover)
            continue;
        if (Recover(journal, offer.Edits, offer.FileChanged ? FileNameFromBytes(journal.BaseCopyPath()) : path,
                    offer.FileChanged))
            return;
    }
    LoadThesaurus(path);
}

void MainFrameClass::OfferUnsavedRecovery()
{
    for (FoundJournal& journal : FindJournals(RecoveryFolder(), RecoveryKey({})))
    {
        if (journal.HeaderRead() && !journal.Header().FilePath.empty())
        {
            ReportUnusable(journal, _("not of a new thesaurus"));
            continue;
        }
        const Offer offer = OfferOf(journal, wxString(), {});
        const Answer answer = Ask(this, offer);
        if (answer == Answer::Discard)
            journal.Discard();
        if (answer != Answer::Recover)
            continue;
        if (Recover(journal, offer.Edits, wxString(), false))
            return;
        ClearTrees();
    }
}
