/*
 * Steps pass from Record to RecordAsKept, which starts a journal only when the first one arrives
 * and appends each step in encoded form. SetBase merely stores what the next journal is started
 * from, so it has to be called before that first step. At most one thread copies the base file,
 * and Drop and the destructor join it.
 */
#include "model/RecoveryKeeper.h"

#include "core/FileNames.h"

#include <wx/intl.h>
#include <wx/log.h>

bool RecoveryKeeper::Enabled = true;

RecoveryKeeper::~RecoveryKeeper()
{
    // The journal stays: the program ends without the document saved.
    JoinBaseCopy();
}

void RecoveryKeeper::SetBase(const std::string& filePath, const FileStamp& stamp, std::vector<uint32_t> handleOrder)
{
    basePath = filePath;
    baseStamp = stamp;
    baseOrder = std::move(handleOrder);
}

void RecoveryKeeper::Record(const UndoStep& step, StepDirection direction)
{
    // Asked before the history takes the step, since taking it could change the answer. Only Do is
    // refined here; other directions pass through unchanged.
    RecordAsKept(step, direction == StepDirection::Do && !history.IsOpen() ? StepDirection::DoApart : direction);
}

void RecoveryKeeper::RecordAsKept(const UndoStep& step, StepDirection direction)
{
    if (!Enabled)
        return;
    bool written = true;
    if (!journal)
    {
        Start();
        // Before the first step: how the file's headings were numbered here.
        if (journal && !baseOrder.empty())
            written = journal->Append(EncodeHandleOrder(baseOrder));
    }
    if (journal && !(written && journal->Append(EncodeStep(step, direction))))
    {
        wxLogError(_("Unsaved changes cannot be kept for recovery in %s: %s"),
                   FileNameFromBytes(journal->Path()), wxSysErrorMsgStr(errno));
        // Drop clears failed, so the flag is set after it. The other way round, the next step
        // would start a new journal that lacks the steps before it.
        Drop();
        failed = true;
    }
}

void RecoveryKeeper::Start()
{
    if (failed)
        return;
    wxString reason;
    journal = RecoveryJournal::Create(RecoveryFolder(), RecoveryKey(basePath), {basePath, baseStamp}, reason);
    if (!journal)
    {
        failed = true;
        wxLogError(_("Unsaved changes cannot be kept for recovery in %s: %s"), FileNameFromBytes(RecoveryFolder()),
                   reason);
        return;
    }
    // The thread works on copies, so a later SetBase cannot change the strings under it.
    if (!basePath.empty())
        baseCopy = std::thread([source = basePath, stamp = baseStamp, target = journal->BaseCopyPath()] {
            KeepBaseCopy(source, stamp, target);
        });
}

void RecoveryKeeper::Drop()
{
    JoinBaseCopy();
    if (journal)
        journal->Remove();
    journal.reset();
    failed = false;
}

void RecoveryKeeper::Continue(std::unique_ptr<RecoveryJournal> recovered)
{
    Drop();
    journal = std::move(recovered);
}

void RecoveryKeeper::JoinBaseCopy()
{
    if (baseCopy.joinable())
        baseCopy.join();
}
