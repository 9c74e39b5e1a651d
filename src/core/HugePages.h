#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MB pages inside [start, start + bytes)
// with huge pages. Meant for large buffers that are filled once, called
// before they are first touched: they are then faulted in 2 MB at a time
// instead of 4 KB, and walks over them miss the address cache less. Smaller
// buffers are left alone.
void PreferHugePages(const void* start, size_t bytes);

// Reserves room for `size` elements of a fresh string or vector and asks
// for huge pages for it.
template <typename Container>
void ReserveInHugePages(Container& container, size_t size)
{
    container.reserve(size);
    PreferHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}
