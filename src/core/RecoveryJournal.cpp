/*
 * Keeps a document's unsaved edits in a file of checksummed entries and finds such files again
 * after an editor has stopped. Create takes a free file name, locks it and writes the header;
 * Append then adds entries and wakes a thread that flushes them. FindJournals locks and reads what
 * was left behind, and each result is either discarded or adopted as a live journal. The lock
 * belongs to the open descriptor, so ownership of fd is ownership of the journal: it is handed on,
 * not reopened. The flushing thread uses the same fd and has to end before it is closed.
 */
#include "core/RecoveryJournal.h"

#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/SafeFileWriter.h"
#include "core/LittleEndian.h"

#include <wx/intl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Stands bare at the start, without length or checksum, so the header's frame begins at byte 8.
constexpr std::string_view Magic = "KZVREC1\n";

// CRC-32 (IEEE), which finds any damage a cut or a torn write leaves.
uint32_t Crc32(std::string_view bytes)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Works out the effect of one byte value, eight shifts with the low bit first, so that
            // the loop over the data needs one lookup for each byte.
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// One entry as written: its length, its checksum, its bytes.
std::string Framed(std::string_view entry)
{
    std::string out;
    out.reserve(entry.size() + 8);
    // The length has four bytes, so an entry must stay below 4 GiB. The checksum covers the
    // entry's bytes but not the length. "abc" takes 11 bytes: 03 00 00 00, four of checksum, then
    // the text.
    AppendLittleEndian(out, entry.size(), 4);
    AppendLittleEndian(out, Crc32(entry), 4);
    out.append(entry);
    return out;
}

// Two fixed numbers of 8 bytes, then the path up to the end of the entry; the frame's length tells
// where it stops. ReadJournalBytes takes them apart at the same offsets, so both must change
// together. A size of -1 survives the trip through the unsigned type.
std::string HeaderEntry(const JournalHeader& header)
{
    std::string entry;
    AppendLittleEndian(entry, static_cast<uint64_t>(header.BaseStamp.Size), 8);
    AppendLittleEndian(entry, static_cast<uint64_t>(header.BaseStamp.ModifiedNs), 8);
    entry.append(header.FilePath);
    return entry;
}

std::string WithoutSuffix(const std::string& path, std::string_view suffix)
{
    return path.ends_with(suffix) ? path.substr(0, path.size() - suffix.size()) : path;
}

constexpr std::string_view JournalSuffix = ".journal";

// "x.1.journal" gives "x.1.base": each numbered journal has a copy of its own, and FindJournals
// passes over it because of its ending.
std::string BaseCopyOf(const std::string& journalPath)
{
    return WithoutSuffix(journalPath, JournalSuffix) + ".base";
}

// With the copy half made that an editor which stopped left behind.
void RemoveBaseCopy(const std::string& path)
{
    ::unlink(path.c_str());
    RemoveTemporariesOf(path);
}

bool CreateFolders(const std::string& folder)
{
    // Starts at 1 to step over the leading slash. "/a/b" makes "/a", then "/a/b" when no further
    // slash is found. A folder that exists already is no failure; for others errno is left for the
    // caller.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Cut short before its header ends: an editor stopped while it started the
// journal, before any edit could be written.
bool CutInHeader(std::string_view bytes)
{
    // An empty file counts too, as does one holding only the first bytes of the magic.
    if (bytes.size() <= Magic.size())
        return Magic.starts_with(bytes);
    // True when the header's frame promises more than is there: a length of 40 with 28 bytes left
    // has only 20 for the entry. A header that is complete but fails its checksum is not a cut, so
    // FindJournals keeps that journal and reports it.
    const size_t left = bytes.size() - Magic.size();
    return bytes.starts_with(Magic) && (left < 8 || LittleEndianAt(bytes, Magic.size(), 4) > left - 8);
}

} // namespace

FileStamp StampOf(const std::string& path)
{
    // A path that is empty or cannot be looked up gives the default stamp, with size -1.
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return {static_cast<int64_t>(st.st_size), int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string RecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME counts; a relative one is ignored, as other programs ignore it.
    if (state && state[0] == '/')
        return std::string(state) + "/kzv";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/state/kzv";
}

std::string RecoveryKey(const std::string& filePath)
{
    if (filePath.empty())
        return "untitled";
    // FNV-1a: the same path gives the same name in every run.
    uint64_t hash = 0xcbf29ce484222325u;
    // The product wraps at 64 bits, which the hash relies on.
    for (const unsigned char byte : filePath)
        hash = (hash ^ byte) * 0x100000001b3u;
    // Sixteen hex digits, padded with zeros, and the terminator. "untitled" is shorter and so
    // cannot equal a hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string JournalBytes(const JournalHeader& header, const std::vector<std::string>& entries)
{
    std::string bytes(Magic);
    bytes += Framed(HeaderEntry(header));
    for (const std::string& entry : entries)
        bytes += Framed(entry);
    return bytes;
}

// Must count exactly what JournalBytes writes, since Adopt cuts the file at this length. With a
// path of 10 bytes the header ends at 8 + 8 + 26 = 42; a first entry of 3 bytes brings it to 53. A
// count beyond the entries gives the whole length.
size_t JournalLength(const JournalHeader& header, const std::vector<std::string>& entries, size_t count)
{
    size_t length = Magic.size() + 8 + HeaderEntry(header).size();
    for (size_t i = 0; i < count && i < entries.size(); ++i)
        length += 8 + entries[i].size();
    return length;
}

bool ReadJournalBytes(std::string_view bytes, JournalHeader& header, std::vector<std::string>& entries,
                      wxString& problem)
{
    entries.clear();
    problem.clear();
    if (!bytes.starts_with(Magic))
    {
        problem = _("not recovery data");
        return false;
    }
    // True until the header has been read. A fault found later returns !first, which is true: the
    // entries gathered so far count, and problem tells where reading stopped.
    bool first = true;
    for (size_t at = Magic.size(); at < bytes.size();)
    {
        // Fewer bytes left than a frame's length and checksum take is told
        // apart first: the room after them would wrap around.
        const size_t left = bytes.size() - at;
        const size_t length = left < 8 ? 0 : LittleEndianAt(bytes, at, 4);
        // An entry cut short or damaged ends what can be used: the entries
        // before it are edits the user made in turn, the ones after cannot
        // be told from damage.
        if (left < 8 || length > left - 8)
        {
            problem = wxString::Format(_("cut short at byte %zu"), at);
            return !first;
        }
        const std::string_view entry = bytes.substr(at + 8, length);
        if (Crc32(entry) != LittleEndianAt(bytes, at + 4, 4))
        {
            problem = wxString::Format(_("damaged at byte %zu"), at);
            return !first;
        }
        at += 8 + length;
        if (!first)
        {
            entries.emplace_back(entry);
            continue;
        }
        first = false;
        // The checksum was right, but the two numbers of the stamp do not fit.
        if (entry.size() < 16)
        {
            problem = wxString::Format(_("damaged at byte %zu"), Magic.size());
            return false;
        }
        header.BaseStamp.Size = static_cast<int64_t>(LittleEndianAt(entry, 0, 8));
        header.BaseStamp.ModifiedNs = static_cast<int64_t>(LittleEndianAt(entry, 8, 8));
        header.FilePath = entry.substr(16);
    }
    // Nothing followed the magic, so the loop never ran.
    if (first)
    {
        problem = wxString::Format(_("cut short at byte %zu"), Magic.size());
        return false;
    }
    return true;
}

// --- RecoveryJournal -------------------------------------------------------

RecoveryJournal::RecoveryJournal(std::string path, int fd) : path(std::move(path)), fd(fd)
{
    // Started in the body, when the mutex, the condition and the flags that the thread uses are
    // all built.
    StartFlushing();
}

RecoveryJournal::~RecoveryJournal()
{
    // The thread may be inside fdatasync, so it is joined before its descriptor is closed. The
    // file itself stays on disk, unlocked from then on, for FindJournals to find.
    StopFlushing();
    if (fd >= 0)
        ::close(fd);
}

std::unique_ptr<RecoveryJournal> RecoveryJournal::Create(const std::string& folder, const std::string& key,
                                                         const JournalHeader& header, wxString& reason)
{
    if (!CreateFolders(folder))
    {
        reason = SystemReason(errno);
        return nullptr;
    }
    for (int number = 1;; ++number)
    {
        const std::string path = folder + "/" + key + "." + std::to_string(number) + std::string(JournalSuffix);
        // Opened without truncating, because the file may belong to another editor or hold edits;
        // its content is looked at only once the lock is held.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            reason = SystemReason(errno);
            return nullptr;
        }
        struct stat st{};
        // Held by a running editor, or left with edits that are still to be
        // offered: the next number.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_size != 0)
        {
            ::close(fd);
            continue;
        }
        // The journal owns fd from here on, so the failure path below must not close it itself.
        std::unique_ptr<RecoveryJournal> journal(new RecoveryJournal(path, fd));
        if (!journal->Rewrite(header, {}))
        {
            // Taken before Remove, whose own system calls can change errno.
            reason = SystemReason(errno);
            journal->Remove();
            return nullptr;
        }
        return journal;
    }
}

bool RecoveryJournal::Append(std::string_view entry)
{
    // Written at the descriptor's current position, which Rewrite and Adopt leave at the end of
    // the file.
    if (!WriteAllBytes(fd, Framed(entry)))
        return false;
    {
        // Set under the mutex, so that the thread cannot miss it between testing the flag and
        // going to sleep.
        const std::lock_guard lock(mutex);
        unflushed = true;
    }
    wake.notify_one();
    return true;
}

// Truncating does not move the write position, so the seek is needed too; without it the new bytes
// would land behind a gap of zeros. The flush makes the header reach the disk before success is
// reported.
bool RecoveryJournal::Rewrite(const JournalHeader& header, const std::vector<std::string>& entries)
{
    // The lock belongs to this descriptor, so the file is rewritten in place
    // rather than replaced; the entries are in memory meanwhile.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 ||
        !WriteAllBytes(fd, JournalBytes(header, entries)) || ::fdatasync(fd) != 0)
        return false;
    return true;
}

void RecoveryJournal::Remove()
{
    // Ends the use of fd by the thread before it is closed below.
    StopFlushing();
    // The files are deleted while the lock is still held, so a search that comes upon the
    // journal's name meanwhile finds it taken.
    RemoveBaseCopy(BaseCopyPath());
    ::unlink(path.c_str());
    ::close(fd);
    // Keeps the destructor from closing the number again, which may by then stand for another
    // file.
    fd = -1;
}

std::string RecoveryJournal::BaseCopyPath() const
{
    return BaseCopyOf(path);
}

void RecoveryJournal::StartFlushing()
{
    flusher = std::thread([this] { FlushLoop(); });
}

void RecoveryJournal::StopFlushing()
{
    // Makes a second call harmless: the destructor calls this again after Remove.
    if (!flusher.joinable())
        return;
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    flusher.join();
}

// Flushes what was written at most once a second: the disk is not made to
// wait for every key typed, and no edit waits for the disk.
void RecoveryJournal::FlushLoop()
{
    std::unique_lock lock(mutex);
    for (;;)
    {
        // The condition is tested before sleeping, so a notification sent while the thread was
        // busy is not lost.
        wake.wait(lock, [this] { return unflushed || stopping; });
        if (unflushed)
        {
            // Cleared before the flush, so that an entry appended while the disk works sets it
            // again and gets a flush in the next round.
            unflushed = false;
            // Append needs the mutex and would otherwise wait for the disk.
            lock.unlock();
            ::fdatasync(fd);
            lock.lock();
        }
        // Tested after the flush, so that a stop that finds the thread waiting with an unflushed
        // entry still gets it to the disk.
        if (stopping)
            return;
        // New entries do not end this pause, only a stop does. With entries at 0, 0.3 and 0.8
        // seconds the first is flushed at once and the other two together after about one second.
        wake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; });
    }
}

// --- FoundJournal ----------------------------------------------------------

FoundJournal::FoundJournal(FoundJournal&& other) noexcept
    : path(std::move(other.path)), fd(std::exchange(other.fd, -1)), modified(other.modified),
      problem(std::move(other.problem)), headerRead(other.headerRead), header(std::move(other.header)),
      entries(std::move(other.entries))
{
}

FoundJournal& FoundJournal::operator=(FoundJournal&& other) noexcept
{
    if (this != &other)
    {
        // Gives up the journal held so far, and its lock with it.
        if (fd >= 0)
            ::close(fd);
        path = std::move(other.path);
        // The source is left with -1, so that just one of the two closes the descriptor.
        fd = std::exchange(other.fd, -1);
        modified = other.modified;
        problem = std::move(other.problem);
        headerRead = other.headerRead;
        header = std::move(other.header);
        entries = std::move(other.entries);
    }
    return *this;
}

// Lets go of the lock but leaves the file, so a journal neither adopted nor discarded can be found
// again.
FoundJournal::~FoundJournal()
{
    if (fd >= 0)
        ::close(fd);
}

std::string FoundJournal::BaseCopyPath() const
{
    return BaseCopyOf(path);
}

std::unique_ptr<RecoveryJournal> FoundJournal::Adopt(size_t keep)
{
    // What follows the entries kept (a cut or damaged one, or one that did
    // not fit) goes, so that the edits written next follow them.
    const auto length = static_cast<off_t>(JournalLength(header, entries, keep));
    // headerRead is tested first: without a header the length would be worked out from an empty
    // one and cut the file wrongly. The seek is needed because FindJournals read with pread, which
    // leaves the position at the start.
    if (!headerRead || ::ftruncate(fd, length) != 0 || ::lseek(fd, 0, SEEK_END) != length)
        return nullptr;
    // The descriptor moves over with its lock, so there is no moment in which another editor could
    // take the journal.
    return std::unique_ptr<RecoveryJournal>(new RecoveryJournal(path, std::exchange(fd, -1)));
}

void FoundJournal::Discard()
{
    RemoveBaseCopy(BaseCopyPath());
    ::unlink(path.c_str());
    ::close(fd);
    // As in RecoveryJournal::Remove, so that the destructor closes nothing more.
    fd = -1;
}

std::vector<FoundJournal> FindJournals(const std::string& folder, const std::string& key)
{
    std::vector<FoundJournal> found;
    DIR* const names = ::opendir(folder.c_str());
    if (!names)
        return found;
    // The dot keeps a key from matching a longer name that merely begins with it.
    const std::string prefix = key + ".";
    while (const dirent* name = ::readdir(names))
    {
        const std::string_view entry = name->d_name;
        if (!entry.starts_with(prefix) || !entry.ends_with(JournalSuffix))
            continue;
        // Made anew for each name, so that each continue below closes the descriptor, and drops
        // the lock, through the destructor.
        FoundJournal journal;
        journal.path = folder + "/" + std::string(entry);
        // Opened for writing as well, since Adopt truncates and goes on writing through this
        // descriptor. A symbolic link is refused.
        journal.fd = ::openat(::dirfd(names), name->d_name, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        struct stat st{};
        if (journal.fd < 0 || ::flock(journal.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(journal.fd, &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        journal.modified = st.st_mtime;
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        // A file that cannot be read in full is kept with a problem. One with a sound header but
        // neither entries nor a problem, or cut within its header, is discarded. The rest are
        // returned, damaged ones included.
        if (::pread(journal.fd, bytes.data(), bytes.size(), 0) != st.st_size)
            journal.problem = SystemReason(errno);
        else if ((journal.headerRead = ReadJournalBytes(bytes, journal.header, journal.entries, journal.problem))
                     ? journal.entries.empty() && journal.problem.empty()
                     : CutInHeader(bytes))
        {
            // Started, but no edit made it: nothing to offer.
            journal.Discard();
            continue;
        }
        // Moved, so the lock stays held for as long as the caller keeps the result.
        found.push_back(std::move(journal));
    }
    ::closedir(names);
    std::sort(found.begin(), found.end(),
              [](const FoundJournal& a, const FoundJournal& b) { return a.Modified() > b.Modified(); });
    return found;
}

bool KeepBaseCopy(const std::string& source, const FileStamp& stamp, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // Compared before copying, so that a file already changed costs no work and leaves the target
    // alone.
    if (StampOf(source) != stamp)
    {
        ::close(in);
        return false;
    }
    int64_t total = 0;
    const auto copy = [&](const PieceWriter& write) {
        std::string buffer(size_t{1} << 20, '\0');
        for (;;)
        {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            // A read broken off by a signal has failed at nothing and is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file and a success; a negative result is an error.
            if (got <= 0)
                return got == 0;
            // Counted so that the check below can compare the bytes really copied with the size in
            // the stamp.
            total += got;
            if (!write(std::string_view(buffer.data(), static_cast<size_t>(got))))
                return false;
        }
    };
    // Changed while it was copied: the copy is not what the edits start from.
    const auto unchanged = [&](wxString&) { return total == stamp.Size && StampOf(source) == stamp; };
    // Needed for the call but not passed on: the caller learns only whether there is a copy.
    wxString reason;
    const bool copied = WriteFileSafely(FileNameFromBytes(target), copy, reason, unchanged);
    ::close(in);
    return copied;
}
