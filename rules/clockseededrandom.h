#pragma once

// Uniform random integers from a generator reseeded from the clock right
// before every draw, so no two runs of the game share a sequence.
class ClockSeededRandom {
public:
    // 0 <= result < n; n >= 1
    static int draw(int n);
};
