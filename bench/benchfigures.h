#pragma once

#include "fullscreenscenario.h"
#include "spinscenario.h"
#include "startscenarios.h"

#include <optional>
#include <vector>

// What one run of wheelword_xbench measured; a part not run leaves its
// figures empty.
struct BenchFigures {
    std::optional<StartTimes> starts;  // the game first, the least Qt window second
    std::vector<double> gameRest, leastRest; // VmRSS at rest, MiB
    std::optional<SpinFigures> builtSpins, leastSpins, floorSpins, bigSpins, bigFloorSpins;
    double spacedBareMs = 0;           // the bare decode, a step's pause before each file
    std::vector<FullScreenFigures> fullScreens;
    double loadBefore = 0, loadAfter = 0;
};
