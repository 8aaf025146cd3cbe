/*
 * Brings the program up in a fixed order and runs its event loop. The constructor takes the
 * platform from choice to a started QApplication; run() then settles the board, builds and places
 * the form, and lends it the sounds for as long as the loop runs. An exception that reaches the
 * end of run() becomes one sentence and exit status 1.
 */
#include "application.h"

#include "failureguard.h"
#include "fullscreenaction.h"
#include "gameicon.h"
#include "newwordkey.h"
#include "unit1.h"
#include "wheelsounds.h"
#include "windowfonts.h"
#include "windowplacer.h"
#include "worddialog.h"

#include <optional>

Application::Application(int &argc, char **argv) : orderlyEnd(argc, argv), platformChoice(argc, argv), app(argc, argv)
{
    orderlyEnd.started();
    platformChoice.release();
    QApplication::setApplicationName(FailureGuard::title());
    substituteWindowFonts();
}

// Defined here, where TForm1 is complete: the header only declares it, and unique_ptr needs the
// full type to delete the form.
Application::~Application() = default;

// A failure that escapes the handlers and the event loop ends the program in order.
int Application::run(const Edition &edition)
try {
    QApplication::setWindowIcon(gameIcon());
    QGuiApplication::setDesktopFileName(desktopEntryId(edition.number));
    if (edition.asksWord) {
        // Cancel ends the program before it shows anything else.
        const std::optional<Puzzle> word = WordDialog::ask(nullptr);
        if (!word)
            return 0;
        puzzleBoard = PuzzleBoard(*word);
    } else {
        puzzleBoard = PuzzleBoard(edition.puzzle);
    }
    const QSize scene(TForm1::ClientWidth, TForm1::ClientHeight);
    const QPoint designedPosition(edition.position.x, edition.position.y);
    std::optional<WindowPlacer> placer;
    if (edition.asksWord)
        placer.emplace(scene);
    else
        placer.emplace(designedPosition, scene);
    form = std::make_unique<TForm1>(designedPosition);
    if (edition.asksWord)
        new NewWordKey(*form);
    Form1 = form.get();
    FailureGuard::setBoxOwner(Form1);
    FailureGuard::run([&] { form->FormCreate(); });
    placer->place(*form);
    new FullScreenAction(*form);
    form->show();
    // The sounds get ready while the window draws itself.
    WheelSounds sounds(QStringLiteral("Wheelword"), QStringLiteral(WHEELWORD_APP_ID));
    sounds.start();
    // The form is a member and outlives sounds, a local of run(), so the pointer is cleared again
    // before run() returns.
    form->sounds = &sounds;
    const int status = QApplication::exec();
    form->sounds = nullptr;
    Form1 = nullptr;
    return status;
} catch (const std::exception &e) {
    // Needs no return value, as stop() never returns.
    OrderlyEnd::stop(QStringLiteral("the game ends on a failure it could not handle: ") + QString::fromUtf8(e.what()));
}
