#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// What wheelword_xbench is asked to run, from its command line.
struct BenchOptions {
    static const QStringList Parts; // start, rest, spins, big, fullscreen

    QStringList parts = Parts;
    int starts = 15;
    int spins = 8;
    QList<QSize> screens{QSize(1920, 1080), QSize(3840, 2160)};
    QString game; // another build of wheelword1 to measure

    bool runs(const char *part) const { return parts.contains(QLatin1String(part)); }

    // The options in arguments (the program's name first); throws
    // std::runtime_error on one it does not know.
    static BenchOptions parse(const QStringList &arguments);
};
