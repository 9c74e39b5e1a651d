#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Numbers in the program's own binary formats (the recovery journal and the
// undo steps it holds): size bytes, least significant first, whatever the
// machine's own order.

inline void AppendLittleEndian(std::string& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// The bytes at..at+size must be there.
inline uint64_t LittleEndianAt(std::string_view bytes, size_t at, int size)
{
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}
