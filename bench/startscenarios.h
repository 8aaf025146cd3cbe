#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class BenchScreen;

// Exec to the first painted frame of two programs started in turn (a, b,
// b, a, ...), after a first start of each that fills the page cache; in ms.
struct StartTimes {
    std::vector<double> first;
    std::vector<double> second;
};
StartTimes measureStarts(BenchScreen &screen, const QString &first, const QString &second, const QString &folder, int starts);

// The resident memory (VmRSS) of a program half a second after its first
// painted frame, in MiB.
double restingMiB(BenchScreen &screen, const QString &program, const QStringList &arguments, const QString &folder);
