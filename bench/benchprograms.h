#pragma once

#include "spinscenario.h"

#include <QString>
#include <QStringList>

// The programs the bench measures, all in the build's program folder.
struct BenchPrograms {
    QString folder;        // the build's programs, beside the built "baraban"
    QString game;          // wheelword1, or another build of it
    QStringList gameWrap;  // a command the game runs under, such as a profiler
    QString leastWindow;   // wheelword_minimal_qt
    QString leastStepper;  // wheelword_minimal_step
    QString floorStepper;  // wheelword_minimal_x11

    // The build's, with otherGame in place of wheelword1 unless empty.
    static BenchPrograms ofBuild(const QString &otherGame);

    // Each spinning in the folder in; arguments go to the program.
    SpinProgram gameSpins(const QString &in, const QStringList &arguments = {}) const;
    SpinProgram leastSpins(const QString &in, const QStringList &arguments = {}) const;
    SpinProgram floorSpins(const QString &in, const QStringList &arguments = {}) const;
};
