#pragma once

#include <cstdint>
#include <vector>

// The game's two sounds, synthesised: samples in SoundFormat, peaks well
// under full scale and no step at either end.
namespace SoundShapes {

// A peg flicking past the pointer: a short woody click, 20 ms.
std::vector<std::int16_t> tick();
// The wheel at rest: a soft two-note chime, 350 ms, falling away.
std::vector<std::int16_t> stop();

} // namespace SoundShapes
