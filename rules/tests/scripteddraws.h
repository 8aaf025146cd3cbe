#pragma once

#include "wheelspinner.h"

#include <deque>

// A random source that hands out the given draws in order, so a test can
// choose where the wheel starts and stops.
inline WheelSpinner::RandomDraw scripted(std::deque<int> draws)
{
    return [draws](int) mutable {
        const int r = draws.front();
        draws.pop_front();
        return r;
    };
}
