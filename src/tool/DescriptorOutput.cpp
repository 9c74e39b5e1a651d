#include "tool/DescriptorOutput.h"

#include "core/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

DescriptorOutput::DescriptorOutput(int fd) : fd(fd), buffer(64 * 1024)
{
    setp(buffer.data(), buffer.data() + buffer.size());
}

bool DescriptorOutput::WriteOut(const char* data, size_t size)
{
    if (error || size == 0)
        return !error;
    if (!WriteAllBytes(fd, std::string_view(data, size)))
        error = errno;
    else
        wroteAny = true;
    return !error;
}

int DescriptorOutput::sync()
{
    const bool written = WriteOut(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer.data(), buffer.data() + buffer.size());
    return written ? 0 : -1;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (sync() != 0)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize size)
{
    // An empty piece (an empty text's data may be null) writes nothing.
    if (size <= 0)
        return 0;
    // Pieces larger than the buffer go out directly, without a copy.
    if (size > epptr() - pptr())
    {
        if (sync() != 0)
            return 0;
        if (static_cast<size_t>(size) >= buffer.size())
            return WriteOut(data, static_cast<size_t>(size)) ? size : 0;
    }
    std::memcpy(pptr(), data, static_cast<size_t>(size));
    pbump(static_cast<int>(size));
    return size;
}

int DescriptorOutput::Finish()
{
    sync();
    // Closing a descriptor the caller never had open is no output error.
    if (::close(fd) != 0 && !error && errno != EINTR && (errno != EBADF || wroteAny))
        error = errno;
    return error;
}
