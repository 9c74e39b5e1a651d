#include "core/FileBytes.h"

#include "core/FileNames.h"
#include "core/HugePages.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// A folder gets the system's own words; every other kind of file the same
// plain reason.
wxString NotRegularReason(const struct stat& st)
{
    return S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : _("not a regular file");
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

} // namespace

namespace
{

// Opens a regular file for reading; -1, with the reason, for anything else.
int OpenRegularFile(const wxString& fileName, struct stat& st, wxString& reason)
{
    const std::string name = FileNameBytes(fileName);
    const char* const path = name.c_str();
    // Looked at before opening: opening some devices already does something.
    if (::stat(path, &st) != 0)
    {
        reason = SystemReason(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
    {
        reason = NotRegularReason(st);
        return -1;
    }
    // Without blocking, in case the name was replaced by a FIFO meanwhile;
    // the second look then refuses it.
    FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
    {
        reason = SystemReason(errno);
        return -1;
    }
    if (::fstat(file.Get(), &st) != 0)
    {
        reason = SystemReason(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
    {
        reason = NotRegularReason(st);
        return -1;
    }
    return file.Release();
}

} // namespace

bool ReadFileBytes(const wxString& fileName, std::string& bytes, wxString& reason)
{
    bytes.clear();
    struct stat st{};
    const FileDescriptor file(OpenRegularFile(fileName, st, reason));
    if (file.Get() < 0)
        return false;
    // Read to the end rather than trusting the size, which may change while
    // another program writes the file.
    ReserveInHugePages(bytes, static_cast<size_t>(st.st_size) + 1);
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t length = 0;
    for (;;)
    {
        if (length == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(file.Get(), bytes.data() + length, bytes.size() - length);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            reason = SystemReason(errno);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        length += static_cast<size_t>(n);
    }
    bytes.resize(length);
    return true;
}

bool ReadFileBytes(const wxString& fileName, std::string& bytes)
{
    wxString reason;
    return ReadFileBytes(fileName, bytes, reason);
}

bool WriteAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

wxString UnableToOpenMessage(const wxString& fileName, const wxString& reason)
{
    return wxString::Format(_("Unable to open file %s"), DisplayFileName(fileName)) + ": " + reason;
}

FileSource::~FileSource()
{
    if (fd >= 0)
        ::close(fd);
}

bool FileSource::Open(const wxString& fileName, wxString& reason)
{
    struct stat st{};
    fd = OpenRegularFile(fileName, st, reason);
    return fd >= 0;
}

size_t FileSource::Read(char* buffer, size_t size)
{
    while (fd >= 0 && !failed)
    {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
        {
            failed = true;
            reason = SystemReason(errno);
        }
    }
    return 0;
}

wxString SystemReason(int code)
{
    // strerror_r: files are read on more than one thread.
    char buffer[256];
    return wxString::FromUTF8(strerror_r(code, buffer, sizeof buffer));
}
