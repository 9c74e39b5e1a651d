/*
 * Narrows a buffer to its whole 2 MB pages and passes those to madvise.
 */
#include "core/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void PreferHugePages(const void* start, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t HugePage = uintptr_t{2} << 20;
    // 4 MB starting at address 3 MB leaves 4 to 6 MB.
    const auto first = (reinterpret_cast<uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    const auto last = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(HugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}
