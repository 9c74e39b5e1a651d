#pragma once

#include <streambuf>
#include <vector>

// A stream buffer over an open file descriptor that keeps the first write
// error, so that output cut short (a full disk, /dev/full) is never taken for
// success. After an error it takes no more output.
class DescriptorOutput : public std::streambuf
{
public:
    explicit DescriptorOutput(int fd);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    // Writes what is left and closes the descriptor, where errors that the
    // system defers until then (NFS) show. Gives the first error's errno
    // value, 0 when everything was written.
    int Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool WriteOut(const char* data, size_t size);

    int fd;
    int error = 0;
    bool wroteAny = false;
    std::vector<char> buffer;
};
