#include "application.h"

#include "failureguard.h"
#include "gameicon.h"
#include "unit1.h"

#include <QFont>

Application::Application(int &argc, char **argv) : app(argc, argv)
{
    QApplication::setApplicationName(FailureGuard::title());
    substituteFonts();
}

Application::~Application() = default;

int Application::run(const Edition &edition)
{
    QApplication::setWindowIcon(gameIcon());
    QGuiApplication::setDesktopFileName(desktopEntryId(edition.number));
    puzzleBoard = PuzzleBoard(Puzzle::edition(edition.number));
    form = std::make_unique<TForm1>(edition.position);
    Form1 = form.get();
    FailureGuard::setBoxOwner(Form1);
    FailureGuard::run([&] { form->FormCreate(); });
    form->show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}

void Application::substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
