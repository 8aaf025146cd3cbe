#pragma once

#include "pulsesamplecache.h"

// The wheel's sounds: a tick for each step of a spin, a sound of its own
// for the step it stops on. Played through the desktop's sound server under
// the game's name, so the desktop's mixer can turn them down or mute them.
class WheelSounds {
public:
    // applicationName and iconName are what the mixer shows.
    WheelSounds(const QString &applicationName, const QString &iconName);

    // Gets the sounds ready in the background; a step before they are ready
    // is silent.
    void start();
    // The sound of one step of a spin; last is the step the wheel stops on.
    void step(bool last);

private:
    enum Sound { Tick, Stop };
    PulseSampleCache cache;
};
