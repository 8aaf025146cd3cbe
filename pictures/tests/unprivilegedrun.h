#pragma once

#include <QString>

// One test of this test binary run again as the unprivileged user nobody,
// through setpriv: root reads every file whatever its mode, so a test of an
// unreadable file needs a user the mode binds.
struct UnprivilegedRun {
    int status = -1;  // the run's exit status; -1 when it did not run
    QString output;   // what it wrote, standard error included

    static UnprivilegedRun of(const QString &testName);
};
