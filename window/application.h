#pragma once

#include "orderlyend.h"
#include "platformchoice.h"

#include <QApplication>
#include <QPoint>

#include <memory>

class TForm1;

// What sets one program apart from the others: its puzzle and where its
// window opens.
struct Edition {
    int number = 1;     // 1 to 5
    QPoint position;    // top-left corner of the window on the screen

    // The edition as designed; 1 <= number <= 5, anything else throws
    // std::out_of_range.
    static Edition designed(int number);
};

// The program's application object: owns the Qt application and the main
// window and runs the event loop. Failures go to FailureGuard.
class Application {
public:
    Application(int &argc, char **argv);
    ~Application();

    // Creates Form1 for the edition, runs its start-up and the event loop.
    int run(const Edition &edition);

    // Lets Arial and MS Sans Serif, the fonts the window names, come out as
    // Liberation Sans on every machine.
    static void substituteFonts();

private:
    // Before the QApplication: a platform that cannot start ends in order.
    OrderlyEnd orderlyEnd;
    // Before the QApplication too: the platform it starts.
    PlatformChoice platformChoice;
    QApplication app;
    std::unique_ptr<TForm1> form;
};
