#pragma once

#include <QString>

// How a program ends when it cannot go on: without a display, with a display
// it cannot reach, when Qt's platform cannot be loaded, when its display goes
// away while it runs, on a fatal Qt error, or on a failure that escapes every
// handler. It prints one sentence to standard error, "<program>: <what
// happened>.", and exits with status 1: no abort, no core dump. A start that
// fails for another reason than the display's keeps Qt's lines before the
// sentence; with QT_DEBUG_PLUGINS set, Qt's lines all pass.
class OrderlyEnd {
public:
    // Installs the message and terminate handlers. Made before the
    // QApplication: the messages of the platform's start are held back until
    // started(), so a start that fails for want of a display prints only the
    // sentence.
    OrderlyEnd(int argc, char **argv);

    // The platform has started: held-back messages go out, later ones pass.
    void started();

    // Prints "<program>: <sentence>." and exits with status 1 at once.
    [[noreturn]] static void stop(const QString &sentence);

    // The sentences, for the start and for a lost display.
    static QString noDisplaySentence();
    static QString lostDisplaySentence();
};
