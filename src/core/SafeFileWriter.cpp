#include "core/SafeFileWriter.h"

#include "core/FileBytes.h"
#include "core/FileNames.h"

#include <wx/intl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Linux's own limit for the links of one name.
constexpr int MaxLinksFollowed = 40;

} // namespace

bool FollowLinks(std::string path, std::string& followed, wxString& reason)
{
    for (int links = 0; links <= MaxLinksFollowed; ++links)
    {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        {
            followed = path;
            return true;
        }
        char linkTarget[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), linkTarget, sizeof linkTarget);
        if (length < 0)
        {
            reason = SystemReason(errno);
            return false;
        }
        const std::string next(linkTarget, static_cast<size_t>(length));
        path = !next.empty() && next.front() == '/' ? next : path.substr(0, path.rfind('/') + 1) + next;
    }
    reason = SystemReason(ELOOP);
    return false;
}

namespace
{

// A save killed part way (by a power cut, say) leaves its temporary file
// behind. Such a file older than any save could take belongs to no save still
// running; an hour is far more than writing even a huge thesaurus takes.
constexpr time_t StaleAfterSeconds = 60 * 60;

// The temporary files of a target are named ".NAME." and six letters or
// digits, which mkstemp puts in place of its "XXXXXX".
std::string TemporaryPrefix(const std::string& name)
{
    return "." + name + ".";
}

bool IsTemporaryOf(std::string_view entry, const std::string& name)
{
    const std::string prefix = TemporaryPrefix(name);
    if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : entry.substr(prefix.size()))
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

// Removes the stale temporary files of the target: only regular files of its
// own pattern, only when old enough (or of any age); nothing else in the
// folder is touched.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name, bool anyAge = false)
{
    DIR* const entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(entries))
    {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        struct stat st{};
        if (::fstatat(::dirfd(entries), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            (anyAge || now - st.st_mtime > StaleAfterSeconds))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

void RemoveTemporariesOf(const std::string& target)
{
    const std::filesystem::path path(target);
    RemoveStaleTemporaries(path.parent_path().string(), path.filename().string(), true);
}

bool WriteFileSafely(const wxString& target, const std::string& bytes, wxString& reason)
{
    return WriteFileSafely(target, [&](const PieceWriter& write) { return write(bytes); }, reason);
}

bool WriteFileSafely(const wxString& target, const std::function<bool(const PieceWriter& write)>& produce,
                     wxString& reason, const std::function<bool(wxString& reason)>& beforeReplacing)
{
    std::string targetPath;
    if (!FollowLinks(FileNameBytes(target), targetPath, reason))
        return false;
    struct stat targetStat{};
    const bool targetExists = ::stat(targetPath.c_str(), &targetStat) == 0;
    if (targetExists && S_ISDIR(targetStat.st_mode))
    {
        reason = _("it is a folder");
        return false;
    }
    // A FIFO or a device would otherwise be replaced by a plain file.
    if (targetExists && !S_ISREG(targetStat.st_mode))
    {
        reason = _("not a regular file");
        return false;
    }
    // A file its owner made read-only stays as it is, as a plain overwrite
    // would leave it.
    if (targetExists && ::access(targetPath.c_str(), W_OK) != 0)
    {
        reason = SystemReason(errno);
        return false;
    }

    const size_t nameStart = targetPath.rfind('/') + 1; // 0 without a folder
    const std::string folderPrefix = targetPath.substr(0, nameStart);
    const std::string folder = folderPrefix.empty() ? "." : folderPrefix;
    const std::string name = targetPath.substr(nameStart);
    RemoveStaleTemporaries(folder, name);

    // mkstemp needs a writable template next to the target.
    std::string tempPath = folderPrefix + TemporaryPrefix(name) + "XXXXXX";
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0)
    {
        reason = SystemReason(errno);
        return false;
    }

    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        reason = SystemReason(code);
        return false;
    };
    // Small pieces gather in a buffer: one system call for each would cost
    // more than making them.
    constexpr size_t BufferSize = 1 << 16;
    std::string buffer;
    buffer.reserve(BufferSize);
    int writeError = 0;
    auto flush = [&] {
        if (writeError == 0 && !WriteAllBytes(fd, buffer))
            writeError = errno;
        buffer.clear();
        return writeError == 0;
    };
    const bool produced = produce([&](std::string_view piece) {
        if (buffer.size() + piece.size() > BufferSize && !flush())
            return false;
        if (piece.size() < BufferSize)
            buffer.append(piece);
        else if (!WriteAllBytes(fd, piece))
        {
            writeError = errno;
            return false;
        }
        return true;
    });
    if (!flush())
        return fail(writeError);
    if (!produced)
    {
        fail(0);
        reason = _("the text could not be made");
        return false;
    }
    // Keep the old file's permissions; a new file gets the usual ones.
    mode_t mode = 0666;
    if (targetExists)
        mode = targetStat.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    if (targetExists && (targetStat.st_uid != ::geteuid() || targetStat.st_gid != ::getegid()))
    {
        // Keeps a shared file's owner, or at least its group, where the user
        // may set them; where not, the file becomes the user's, as a copy would.
        if (::fchown(fd, targetStat.st_uid, targetStat.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), targetStat.st_gid) != 0)
        {
        }
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0)
    {
        const int code = errno;
        ::unlink(tempPath.c_str());
        reason = SystemReason(code);
        return false;
    }
    if (beforeReplacing && !beforeReplacing(reason))
    {
        ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), targetPath.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(tempPath.c_str());
        reason = SystemReason(code);
        return false;
    }
    // The new name lives in the folder: flush it too, so that a power cut
    // right after the save cannot bring back the old file or no file at all.
    // The new content is in place by now, so a folder that cannot be flushed
    // does not make the save fail.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace fs = std::filesystem;

fs::path ResolvedPath(const wxString& name)
{
    std::string followed;
    wxString unused;
    if (!FollowLinks(FileNameBytes(name), followed, unused))
        followed = FileNameBytes(name);
    std::error_code error;
    const fs::path path = fs::absolute(fs::path(followed), error);
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

bool SameFile(const wxString& a, const wxString& b)
{
    std::error_code error;
    if (fs::equivalent(fs::path(FileNameBytes(a)), fs::path(FileNameBytes(b)), error))
        return true;
    return ResolvedPath(a) == ResolvedPath(b);
}
