#pragma once

#include <optional>
#include <vector>

// How well the steps of one spin keep their beat: each step on the screen
// against one interval after the step before.
struct Beat {
    double worstMs = 0; // the largest distance of a gap from the interval
    double meanMs = 0;  // the distance of the gaps' mean from the interval

    // Every step within 10 ms of its beat, and their mean within 3 ms.
    bool held() const { return worstMs <= 10 && meanMs <= 3; }

    // steps: when each showed, in ms. Nothing for a spin of fewer than two.
    static std::optional<Beat> of(const std::vector<double> &steps, double intervalMs);
};
