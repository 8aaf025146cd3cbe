#pragma once

#include "spinscenario.h"

#include <QSize>

struct BenchPrograms;

// The three programs full screen on one screen size, the scene scaled to
// the largest size that fits and centred: the least X11 client and the
// least Qt program in windows of the screen's size, and the game made full
// screen with F11 under a window manager.
struct FullScreenFigures {
    QSize screen;
    SpinFigures floor;
    SpinFigures least;
    SpinFigures game;            // measured is false when F11 did not make it full screen
    double leastWindowMiB = 0;   // VmRSS of the least Qt window of the screen's size, at rest
};

FullScreenFigures measureFullScreen(QSize screen, const BenchPrograms &programs, int spins);
