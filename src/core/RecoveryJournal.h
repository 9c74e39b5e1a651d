#pragma once

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A document's unsaved edits kept on disk, so that a crash, a kill or a power
// cut loses none of them: an append-only journal in the user's state folder,
// never next to the document's file and never over it. Each entry is written
// the moment it is made, so that it outlives the process at once, and a
// thread of its own flushes it to the disk within a second. A running editor
// holds a lock on its journal; an unlocked journal is what one that stopped
// left behind.

// What identifies a file's content cheaply. Size -1: there is no file.
struct FileStamp
{
    int64_t Size = -1;
    int64_t ModifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const std::string& path);

// What the edits of a journal start from: the file (its path as bytes) as it
// was when loaded or last saved, or, for a path that is empty, a new
// document.
struct JournalHeader
{
    std::string FilePath;
    FileStamp BaseStamp;
};

// $XDG_STATE_HOME/kzv, by default ~/.local/state/kzv; created on demand.
std::string RecoveryFolder();
// The names of a document's journals start with this: a hash of the file's
// path, or "untitled" for a document never saved.
std::string RecoveryKey(const std::string& filePath);

class RecoveryJournal
{
public:
    // Starts a new journal of the key in the folder, in the first place no
    // other editor holds and that no earlier one left data in.
    static std::unique_ptr<RecoveryJournal> Create(const std::string& folder, const std::string& key,
                                                   const JournalHeader& header, wxString& reason);
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // Adds an entry; false, with errno telling why, when it could not be
    // written.
    bool Append(std::string_view entry);
    // Puts a new header in front of the entries written so far.
    bool Rewrite(const JournalHeader& header, const std::vector<std::string>& entries);
    // Deletes the journal and its copy of the base file: its edits are saved
    // or not wanted.
    void Remove();

    const std::string& Path() const { return path; }
    // Where a copy of the file that the edits start from may be kept, for
    // when that file changes before the edits are recovered.
    std::string BaseCopyPath() const;

private:
    RecoveryJournal(std::string path, int fd);
    friend class FoundJournal;
    void StartFlushing();
    void StopFlushing();
    void FlushLoop();

    std::string path;
    int fd;
    std::mutex mutex;
    std::condition_variable wake;
    bool unflushed = false;
    bool stopping = false;
    std::thread flusher;
};

// A journal that an editor left behind, read whole and checked, locked while
// it is looked at so that no other editor takes it meanwhile.
class FoundJournal
{
public:
    FoundJournal(FoundJournal&& other) noexcept;
    FoundJournal& operator=(FoundJournal&& other) noexcept;
    ~FoundJournal();

    const std::string& Path() const { return path; }
    // When it was written last.
    time_t Modified() const { return modified; }
    // Empty when it could be read whole; otherwise where it is cut short or
    // damaged, and only the entries before that are read.
    const wxString& Problem() const { return problem; }
    // False when not even what the edits start from could be read: then
    // nothing of it can be used.
    bool HeaderRead() const { return headerRead; }
    const JournalHeader& Header() const { return header; }
    // The whole entries, up to the first cut short or damaged.
    const std::vector<std::string>& Entries() const { return entries; }
    std::string BaseCopyPath() const;

    // Goes on writing into it, as the journal of the recovered document,
    // after its first keep entries: the rest is cut off.
    std::unique_ptr<RecoveryJournal> Adopt(size_t keep);
    // Deletes it and its base copy.
    void Discard();

private:
    FoundJournal() = default;
    friend std::vector<FoundJournal> FindJournals(const std::string&, const std::string&);

    std::string path;
    int fd = -1;
    time_t modified = 0;
    wxString problem;
    bool headerRead = false;
    JournalHeader header;
    std::vector<std::string> entries;
};

// The journals of the key in the folder that no running editor holds and that
// hold edits, newest first.
std::vector<FoundJournal> FindJournals(const std::string& folder, const std::string& key);

// Copies the file that a journal's edits start from, as it was when loaded
// (stamp), through a temporary file flushed and renamed; false when the file
// changed meanwhile or could not be copied, and then no copy is left.
bool KeepBaseCopy(const std::string& source, const FileStamp& stamp, const std::string& target);

// The entry framing, apart for the tests: a journal's bytes from its header
// and entries, and back. Reading gives the whole entries up to the first one
// cut short or damaged, and then where that one starts as the problem; it
// gives false, with no entries, when the header cannot be read.
std::string JournalBytes(const JournalHeader& header, const std::vector<std::string>& entries);
// How many bytes the header and the first count entries take.
size_t JournalLength(const JournalHeader& header, const std::vector<std::string>& entries, size_t count);
bool ReadJournalBytes(std::string_view bytes, JournalHeader& header, std::vector<std::string>& entries,
                      wxString& problem);
