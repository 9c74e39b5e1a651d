#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

// Reads a regular file whole, following symbolic links. Anything else (a
// folder, a FIFO, a device, a socket) is refused without reading from it, and
// nothing here ever waits for a writer. Gives false with the reason, as the
// system words it or "not a regular file", when the file cannot be read.
bool ReadFileBytes(const wxString& fileName, std::string& bytes, wxString& reason);
bool ReadFileBytes(const wxString& fileName, std::string& bytes);

// A regular file read piece by piece, refused as ReadFileBytes refuses
// anything else: for input too large to be held whole.
class FileSource
{
public:
    FileSource() = default;
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False, with the reason, when the file cannot be read.
    bool Open(const wxString& fileName, wxString& reason);
    // Up to size bytes into buffer; 0 at the end, and when reading failed.
    size_t Read(char* buffer, size_t size);
    bool Failed() const { return failed; }
    const wxString& Reason() const { return reason; }

private:
    int fd = -1;
    bool failed = false;
    wxString reason;
};

// Writes all of the bytes to an open descriptor, going on after an
// interruption or a part written. Gives false, with errno telling why, when
// the system refuses.
bool WriteAllBytes(int fd, std::string_view bytes);

// "Unable to open file NAME: REASON", the error for a file that cannot be read.
wxString UnableToOpenMessage(const wxString& fileName, const wxString& reason);

// The system's own words for an errno value.
wxString SystemReason(int code);
