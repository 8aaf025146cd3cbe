/*
 * Turns the times at which steps showed into two distances from the beat, one for the worst gap
 * and one for the mean gap.
 */
#include "beat.h"

#include <algorithm>
#include <cmath>

std::optional<Beat> Beat::of(const std::vector<double> &steps, double intervalMs)
{
    if (steps.size() < 2)
        return std::nullopt;
    Beat beat;
    double sum = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i] - steps[i - 1];
        beat.worstMs = std::max(beat.worstMs, std::abs(gap - intervalMs));
        sum += gap;
    }
    // Early and late gaps cancel in the mean: 90 and 110 ms against 100 give 0 here but 10 in
    // worstMs.
    beat.meanMs = std::abs(sum / double(steps.size() - 1) - intervalMs);
    return beat;
}
