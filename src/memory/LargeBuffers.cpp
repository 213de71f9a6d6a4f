#include "LargeBuffers.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

} // namespace

void PreferHugePages(void *data, qsizetype bytes)
{
    if (bytes < kHugePagesWorthIt)
        return;
    // Only whole huge pages inside the buffer: the advice covers whole pages, and those at its
    // edges may hold other allocations.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (begin + std::uintptr_t(bytes)) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}
