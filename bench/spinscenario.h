#pragma once

#include "beat.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class BenchScreen;
class SpinSession;

// A program that shows the sector pictures as a spin does, and how to spin it.
struct SpinProgram {
    QString program;
    QStringList arguments;
    QString folder;      // where it runs, beside "baraban"
    QString title;       // its window's title
    QPointF clickAt;     // where a click starts a spin, in the 972 × 721 scene
    QRectF clicked;      // what the click draws anew besides the steps (the button), in the scene
    int intervalMs = 0;  // its steps' interval; 0: the game's, 100 + 5 × (steps − 1)
    bool fullScreen = false; // asked for with F11 once it shows
};

// The figures of one program over its spins: each a median over the spins
// unless said otherwise.
struct SpinFigures {
    bool measured = false;   // false when the program never went full screen
    int steps = 0;           // over all spins
    double cpuPerStepMs = 0; // the kernel's account of all its threads, from the first step to the one before the last
    double referenceMs = 0;  // the in-process reference measured before each spin
    double ratio = 0;        // each spin's CPU per step over its reference
    double floorRatio = 0;   // each spin's CPU per step over the floor's spin just before it
    std::vector<Beat> beats; // of the spins of two steps or more
    double peakMiB = 0;      // VmHWM at the end
    std::optional<double> afterThreeSpinsMiB; // VmRSS after the third spin

    Beat worstBeat() const; // the worst of each over the spins
    int beatsHeld() const;
};

// Starts the program on the screen, waits for its first frame (and its
// window at the screen's size when asked for full screen), then clicks
// spins times, and counts each frame outside what the click draws as a step.
// Before each spin, reference, when given, runs in this process, and floor,
// when given, takes a spin of its own on its own screen: a machine that
// slows down or speeds up over the run moves the two alike.
SpinFigures measureSpins(BenchScreen &screen, const SpinProgram &program, int spins,
                         const std::function<double()> &reference = {}, SpinSession *floor = nullptr);
