#include "core/SafeFileWriter.h"

#include <wx/filename.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

wxString ErrnoText(int code)
{
    return wxString::FromUTF8(std::strerror(code));
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteFileSafely(const wxString& target, const std::string& bytes, wxString& reason)
{
    // Through a symbolic link the file it points at is replaced, not the link.
    wxString realTarget = target;
    if (char* resolved = ::realpath(target.fn_str(), nullptr))
    {
        realTarget = wxString(resolved, *wxConvFileName);
        std::free(resolved);
    }
    const wxScopedCharBuffer targetPath = realTarget.fn_str();
    struct stat targetStat{};
    const bool targetExists = ::stat(targetPath, &targetStat) == 0;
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
    if (targetExists && ::access(targetPath, W_OK) != 0)
    {
        reason = ErrnoText(errno);
        return false;
    }

    // mkstemp needs a writable template next to the target.
    wxFileName name(realTarget);
    name.MakeAbsolute();
    const wxString pattern = name.GetPath(wxPATH_GET_SEPARATOR) + "." + name.GetFullName() + ".XXXXXX";
    std::string tempPath(static_cast<const char*>(pattern.fn_str()));
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0)
    {
        reason = ErrnoText(errno);
        return false;
    }

    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        reason = ErrnoText(code);
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail(errno);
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
        reason = ErrnoText(code);
        return false;
    }
    if (::rename(tempPath.c_str(), targetPath) != 0)
    {
        const int code = errno;
        ::unlink(tempPath.c_str());
        reason = ErrnoText(code);
        return false;
    }
    // The new name lives in the folder: flush it too, so that a power cut
    // right after the save cannot bring back the old file or no file at all.
    // The new content is in place by now, so a folder that cannot be flushed
    // does not make the save fail.
    const int dirFd = ::open(static_cast<const char*>(name.GetPath().fn_str()), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
