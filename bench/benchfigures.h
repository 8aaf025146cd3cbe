#pragma once

#include "spinscenario.h"
#include "startscenarios.h"

#include <QSize>

#include <optional>
#include <vector>

// The programs full screen on one screen size, the scene scaled to the
// largest size that fits and centred: the least X11 client in a window of
// the screen's size, putting whole pictures and putting only what changed,
// and the game made full screen with F11 under a window manager.
struct FullScreenFigures {
    QSize screen;
    SpinFigures wholeFloor;
    SpinFigures changedFloor;
    SpinFigures game;          // measured is false when F11 did not make it full screen
    double leastWindowMiB = 0; // VmRSS of the least Qt window of the screen's size, at rest
};

// What one run of wheelword_xbench measured; a part not run leaves its
// figures empty.
struct BenchFigures {
    std::optional<StartTimes> starts;  // the game first, the least Qt window second
    std::vector<double> gameRest, leastRest; // VmRSS at rest, MiB
    std::optional<SpinFigures> builtSpins, floorSpins, bigSpins;
    std::vector<FullScreenFigures> fullScreens;
    double loadBefore = 0, loadAfter = 0;
};
