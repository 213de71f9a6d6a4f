/*
 * Times a piece of work over several runs and reduces the times to a median, minimum and maximum,
 * with page faults as a median of their own.
 */
#include "BenchTiming.h"

#include "ProcessMemory.h"

#include <algorithm>
#include <chrono>

namespace {

double median(std::vector<double> values)
{
    // An even count averages the middle two: 1, 2, 4, 9 gives 3. At least one value is needed.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

Timing TimeRepeated(int repetitions, const std::function<void()> &prepare, const std::function<void()> &run)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    std::vector<double> faults;
    // Round 0 is the warm-up, so 5 repetitions make 6 runs.
    for (int i = 0; i <= repetitions; ++i) {
        prepare();
        const double faultsBefore = PageFaultsSoFar();
        const Clock::time_point start = Clock::now();
        run();
        const Clock::time_point end = Clock::now();
        if (i > 0) {
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            faults.push_back(PageFaultsSoFar() - faultsBefore);
        }
    }
    Timing timing = Summarize(std::move(ms));
    timing.pageFaults = median(std::move(faults));
    return timing;
}

Timing Summarize(std::vector<double> ms)
{
    // The iterators stay valid below because median sorts its own copy.
    const auto [min, max] = std::minmax_element(ms.begin(), ms.end());
    return {median(ms), *min, *max, 0};
}
