#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The one place that catches the game's failures: every call from the event
// loop into a handler goes through run(), and a failure it throws is shown
// in a modal error box titled with the program's title.
class FailureGuard {
public:
    // Runs a game handler called from the event loop. A failure it throws
    // is shown in the error box; onFailure runs first, to leave the game in
    // a sound state. The program then goes on.
    static void run(const std::function<void()> &handler, const std::function<void()> &onFailure = {});

    // The modal error box. A failure that comes while a box is open waits
    // for it to close, so boxes never stack. Over the owner on show it is
    // one box for the whole run, shown again for each failure; with no
    // owner on show, a box of its own for each failure.
    static void showError(const QString &message);

    // The window the boxes stand over while it is on show.
    static void setBoxOwner(QWidget *owner);

    // The program's title: the executable's file name up to its first full
    // stop, every letter after the first in lower case.
    static QString title();
    static QString titleFromFileName(const QString &fileName);

    // The error box's text: a full stop is added when the last character
    // sorts after "." (a letter, a digit, "?"), but not after "!" or ")".
    static QString withFinalFullStop(const QString &message);

private:
    static QMessageBox *makeBox(QWidget *owner);

    static inline QPointer<QWidget> boxOwner;
    // The box kept over the owner, a child of it: it goes with the window.
    static inline QPointer<QMessageBox> ownersBox;
};
