#include "LargeBuffers.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// What a growing buffer reserves once past kHugePagesWorthIt; larger ones double from there.
constexpr qsizetype kGrowthStep = qsizetype(256) << 20;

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

char *RoomToGrow(QByteArray &bytes, qsizetype more)
{
    const qsizetype needed = bytes.size() + more;
    if (needed > bytes.capacity()) {
        const qsizetype doubled = std::max(needed, 2 * bytes.capacity());
        bytes.reserve(doubled < kHugePagesWorthIt ? doubled : std::max(doubled, kGrowthStep));
        PreferHugePages(bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
    }
    return bytes.data() + bytes.size();
}
