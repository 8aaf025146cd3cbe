/*
 * Sets up the Qt application, then the board, the form and the event loop. The order in run()
 * matters: the board is set before the form is built, Form1 points to the form before FormCreate
 * runs, and the window is placed before it is shown. A std::exception that escapes the body of
 * run() goes to OrderlyEnd.
 */
#include "application.h"

#include "failureguard.h"
#include "gameicon.h"
#include "unit1.h"
#include "windowplacement.h"

#include <QFont>

Application::Application(int &argc, char **argv) : orderlyEnd(argc, argv), app(argc, argv)
{
    orderlyEnd.started();
    QApplication::setApplicationName(FailureGuard::title());
    substituteFonts();
}

Application::~Application() = default;

// A failure that escapes the handlers and the event loop ends the program in order.
int Application::run(const Edition &edition)
try {
    QApplication::setWindowIcon(gameIcon());
    QGuiApplication::setDesktopFileName(desktopEntryId(edition.number));
    puzzleBoard = PuzzleBoard(Puzzle::edition(edition.number));
    // Before the window: the scale it is drawn at.
    WindowPlacement placement(edition.position, QSize(TForm1::ClientWidth, TForm1::ClientHeight));
    form = std::make_unique<TForm1>(edition.position);
    Form1 = form.get();
    FailureGuard::setBoxOwner(Form1);
    // A failure here does not end the start-up: it is shown in a box without an owner, as the form
    // is not visible yet, and the window then opens.
    FailureGuard::run([&] { form->FormCreate(); });
    placement.place(*form);
    form->show();
    const int status = QApplication::exec();
    // The form itself lives on until the Application is destroyed.
    Form1 = nullptr;
    return status;
} catch (const std::exception &e) {
    OrderlyEnd::stop(QStringLiteral("the game ends on a failure it could not handle: ") + QString::fromUtf8(e.what()));
}

void Application::substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
