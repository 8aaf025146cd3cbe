#pragma once

#include <QString>

// How a program ends when it cannot go on (no display, a platform plugin
// that will not load, a lost display, a fatal Qt error, an escaping
// failure): one sentence on standard error, "<program>: <what happened>.",
// and exit status 1, no abort. Qt's own lines pass as Qt writes them.
class OrderlyEnd {
public:
    // Installs the message and terminate handlers; made before the QApplication.
    OrderlyEnd(int argc, char **argv);

    // The platform has started: a fatal message no longer means a failed start.
    void started();

    // Prints "<program>: <sentence>." and exits with status 1 at once.
    [[noreturn]] static void stop(const QString &sentence);

    // The sentences for a display out of reach, and for one lost while running.
    static QString noDisplaySentence();
    static QString lostDisplaySentence();
};
