#pragma once

#include "core/RecoveryJournal.h"
#include "core/UndoHistory.h"
#include "core/UndoStepCoding.h"

#include <memory>
#include <thread>

// Keeps the document's unsaved edits in a recovery journal while it is
// modified: each step is written as it is taken. The journal starts with the
// first edit after a load or a save and goes when the document is saved, is
// closed or comes back to what its file holds. When the edits start from a
// file, a copy of it is kept beside the journal in the background, so that
// they can still be recovered once the file has changed on disk.
class RecoveryKeeper
{
public:
    // The history whose steps are kept: whether it joins a step done into
    // its last one is kept with the step.
    explicit RecoveryKeeper(const UndoHistory& history) : history(history) {}
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // What the edits start from: the document's file (its name as bytes;
    // empty for a document never saved) as it was read or last written.
    // handleOrder: the headings' handles in file order, when a load of the
    // file numbers them otherwise (see EncodeHandleOrder).
    void SetBase(const std::string& filePath, const FileStamp& stamp, std::vector<uint32_t> handleOrder = {});
    const FileStamp& BaseStamp() const { return baseStamp; }

    // A step taken in the document, before the history has it.
    void Record(const UndoStep& step, StepDirection direction);
    // A step kept as another journal had it: the edits of one recovered
    // into a journal of their own.
    void RecordAsKept(const UndoStep& step, StepDirection direction);
    // The document's edits are saved or dropped.
    void Drop();
    // Goes on with a journal whose edits were recovered.
    void Continue(std::unique_ptr<RecoveryJournal> recovered);

    // False stops all journals: for the rare run that must leave none.
    static bool Enabled;

private:
    void Start();
    void JoinBaseCopy();

    const UndoHistory& history;
    std::string basePath;
    FileStamp baseStamp;
    std::vector<uint32_t> baseOrder;
    std::unique_ptr<RecoveryJournal> journal;
    std::thread baseCopy;
    bool failed = false; // a journal could not be started: said once
};
