/*
 * Chooses the start-up picture and steps a spin through wheelOrder. beginSpin resets the step and
 * draws the stop, then each tick shows the current sector and moves on until that stop. Every draw
 * is range-checked before use.
 */
#include "wheelspinner.h"

#include "wheelorder.h"

#include <stdexcept>
#include <utility>

namespace {

// The start-up draw has its own order, unlike the walk: the numbered sectors
// by value, then П, +, Б.
std::string startUpPicture(int r)
{
    // Draws 0 to 12 are the values in tens: 7 gives "baraban/70.jpg".
    if (r >= 0 && r <= 12)
        return "baraban/" + std::to_string(10 * r) + ".jpg";
    switch (r) {
    case 13: return "baraban/p.jpg";
    case 14: return "baraban/plus.jpg";
    case 15: return "baraban/b.jpg";
    }
    throw std::out_of_range("start-up draw " + std::to_string(r) + " is outside 0 to 15");
}

int checkedDraw(const WheelSpinner::RandomDraw &draw, int n)
{
    const int r = draw(n);
    if (r < 0 || r >= n)
        throw std::out_of_range("random draw " + std::to_string(r) + " is outside 0 to " + std::to_string(n - 1));
    return r;
}

} // namespace

WheelSpinner::WheelSpinner(RandomDraw draw) : draw(std::move(draw)) {}

std::string WheelSpinner::startUp()
{
    picture = startUpPicture(checkedDraw(draw, SectorCount));
    return picture;
}

int WheelSpinner::beginSpin()
{
    step = 0;
    stopAt = checkedDraw(draw, StopStepCount);
    return IntervalPerStopStepMs * stopAt + BaseIntervalMs;
}

SpinFrame WheelSpinner::tick()
{
    const WheelSector &sector = wheelOrder[step % SectorCount];
    picture = std::string(sector.picture);
    const bool last = step == stopAt;
    // The step stays at the stop, so further ticks repeat the final frame until beginSpin is
    // called.
    if (!last)
        ++step;
    return {std::string(sector.message), picture, last};
}
