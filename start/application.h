#pragma once

#include "edition.h"
#include "orderlyend.h"
#include "platformchoice.h"

#include <QApplication>

#include <memory>

class TForm1;

// The program's application object: owns the Qt application and the main
// window and runs the event loop. Failures go to FailureGuard.
class Application {
public:
    Application(int &argc, char **argv);
    ~Application();

    // Creates Form1 for the edition, runs its start-up and the event loop.
    int run(const Edition &edition);

private:
    // Before the QApplication: a platform that cannot start ends in order.
    OrderlyEnd orderlyEnd;
    // Before the QApplication too: the platform it starts, if its display answers.
    PlatformChoice platformChoice;
    QApplication app;
    std::unique_ptr<TForm1> form;
};
