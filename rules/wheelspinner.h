#pragma once

#include "clockseededrandom.h"
#include "spinframe.h"

#include <functional>
#include <string>

// Picks the start-up picture and runs a spin: a walk round the wheel from the
// + sector at a fixed pace, stopping on a step drawn at random.
class WheelSpinner {
public:
    // draw(n) gives a uniform integer 0 <= r < n; tests may script it.
    using RandomDraw = std::function<int(int n)>;

    enum { SectorCount = 16, StopStepCount = 31, BaseIntervalMs = 100, IntervalPerStopStepMs = 5 };

    explicit WheelSpinner(RandomDraw draw = &ClockSeededRandom::draw);

    // The picture on show when the window opens: each sector equally likely.
    std::string startUp();
    // Starts (or restarts) a spin; returns the step interval, 100 to 250 ms.
    int beginSpin();
    // The next step of the running spin.
    SpinFrame tick();

    int stepIndex() const { return step; }
    int stopStep() const { return stopAt; }
    const std::string &currentPicture() const { return picture; }

private:
    RandomDraw draw;
    int step = 0;
    int stopAt = 0;  // 0 <= stopAt < StopStepCount
    std::string picture;
};
