#pragma once

#include <functional>
#include <vector>

// Median, fastest and slowest of repeated runs in milliseconds, and the median number of page
// faults a run took: where fresh memory is costly, they explain much of the time.
struct Timing
{
    double median = 0;
    double min = 0;
    double max = 0;
    double pageFaults = 0;
};

// Runs `prepare` then `run` once untimed (warm-up), then `repetitions` more times timing only
// `run`, so that setting up and freeing stay outside the figures.
Timing TimeRepeated(int repetitions, const std::function<void()> &prepare, const std::function<void()> &run);

// The figures of times measured elsewhere (page faults unknown: 0).
Timing Summarize(std::vector<double> ms);
