#pragma once

#include <QApplication>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class TForm1;

// What sets one program apart from the others: its puzzle and where its
// window opens.
struct Edition {
    int number = 1;     // 1 to 5
    QPoint position;    // top-left corner of the window on the screen
};

// The program's application object: owns the Qt application and the main
// window, runs the event loop, and is the one place that catches failures.
class Application {
public:
    Application(int &argc, char **argv);
    ~Application();

    // Creates Form1 for the edition, runs its start-up and the event loop.
    int run(const Edition &edition);

    // The program's title: the executable's file name up to its first full
    // stop, every letter after the first in lower case.
    static QString title();
    static QString titleFromFileName(const QString &fileName);

    // The error box's text: a full stop is added when the last character
    // sorts after "." (a letter, a digit, "?"), but not after "!" or ")".
    static QString withFinalFullStop(const QString &message);

    // Runs a game handler called from the event loop. A failure it throws
    // is shown in the error box; onFailure runs first, to leave the game in
    // a sound state. The program then goes on.
    static void guard(const std::function<void()> &handler, const std::function<void()> &onFailure = {});

    // The modal error box. A failure that comes while a box is open waits
    // for it to close, so boxes never stack.
    static void showError(const QString &message);

    // Lets Arial and MS Sans Serif, the fonts the window names, come out as
    // Liberation Sans on every machine.
    static void substituteFonts();

private:
    QApplication app;
    std::unique_ptr<TForm1> form;
};
