#pragma once

#include "spinscenario.h"

#include <QString>

// The programs the bench measures, all in the build's program folder.
struct BenchPrograms {
    QString folder;        // the build's programs, beside the built "baraban"
    QString game;          // wheelword1, or another build of it
    QStringList gameWrap;  // a command the game runs under, such as a profiler
    QString leastWindow;   // wheelword_minimal_qt
    QString leastStepper;  // wheelword_minimal_step
    QString floorStepper;  // wheelword_minimal_x11

    // Each spinning in folder; arguments go to the program.
    SpinProgram gameSpins(const QString &in, const QStringList &arguments = {}) const
    {
        SpinProgram spins{game, arguments, in, QStringLiteral("Form1"), QPointF(264 + 289 / 2.0, 624 + 41 / 2.0)};
        if (!gameWrap.isEmpty()) {
            spins.program = gameWrap.first();
            spins.arguments = gameWrap.mid(1) + QStringList{game} + arguments;
            spins.quiet = std::chrono::seconds(20);
        }
        return spins;
    }
    SpinProgram leastSpins(const QString &in, const QStringList &arguments = {}) const
    {
        return {leastStepper, arguments, in, QStringLiteral("Steps"), QPointF(486, 360), 100};
    }
    SpinProgram floorSpins(const QString &in, const QStringList &arguments = {}) const
    {
        return {floorStepper, arguments, in, QStringLiteral("Floor"), QPointF(486, 360), 100};
    }
};
