#pragma once

#include "spinscenario.h"

#include <QRect>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <vector>

class BenchScreen;
class GameProcess;

// A program started on a screen, spun one spin at a time: so that two
// programs on two screens can take their spins in turn, each beside the
// other's of the same minute.
class SpinSession {
public:
    // Starts the program, waits for its first frame, and for its window at
    // the screen's size when asked for full screen. Throws
    // std::runtime_error when it shows no window.
    SpinSession(BenchScreen &screen, const SpinProgram &program);
    ~SpinSession();

    // False when F11 did not make the window full screen: it is not spun.
    bool ready() const { return isReady; }

    // Clicks, and counts each frame outside what the click draws as a step
    // until a second passes without one. The spin's CPU per step, from its
    // first step to the one before its last; none for a spin of fewer than
    // three steps.
    std::optional<double> spin();

    // Over the spins so far; the reference and the ratios are left to the
    // caller.
    SpinFigures figures() const;

private:
    BenchScreen &screen;
    SpinProgram program;
    std::unique_ptr<GameProcess> process;
    pid_t pid = 0;
    bool isReady = false;
    QRect window;
    int spins = 0;
    SpinFigures spun; // but for the CPU per step and the peak memory
    std::vector<double> perStep;
};
