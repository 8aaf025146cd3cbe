#include "soundshapes.h"

#include "soundformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Partial {
    double hertz;
    double level;      // of full scale
    double decayMs;    // time for the level to fall to 1/e
};

// A sum of decaying sines with a short rise and a fall to zero at the end,
// so neither end of the sound clicks.
std::vector<std::int16_t> ring(double lengthMs, double riseMs, std::initializer_list<Partial> partials)
{
    const int count = int(lengthMs * SoundFormat::Rate / 1000);
    const int rise = std::max(1, int(riseMs * SoundFormat::Rate / 1000));
    const int fall = std::max(1, count / 10);
    std::vector<std::int16_t> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SoundFormat::Rate;
        double value = 0;
        for (const Partial &p : partials)
            value += p.level * std::exp(-t * 1000 / p.decayMs) * std::sin(2 * std::numbers::pi * p.hertz * t);
        const double edge = std::min({1.0, double(i) / rise, double(count - 1 - i) / fall});
        samples[i] = std::int16_t(std::lround(std::clamp(value * edge, -1.0, 1.0) * 32767));
    }
    return samples;
}

} // namespace

namespace SoundShapes {

std::vector<std::int16_t> tick()
{
    return ring(20, 0.3, {{2400, 0.22, 2.5}, {1150, 0.12, 4}, {5200, 0.05, 1}});
}

std::vector<std::int16_t> stop()
{
    // A major sixth, C6 over E5, the lower note sounding a little longer.
    return ring(350, 4, {{659.3, 0.16, 140}, {1046.5, 0.12, 100}, {2093, 0.02, 40}});
}

} // namespace SoundShapes
