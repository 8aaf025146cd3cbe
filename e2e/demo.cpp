// Plays one program on a private X display and keeps two screenshots: the
// window after start-up and after one spin.
#include "gameprocess.h"
#include "gamescreen.h"
#include "virtualdisplay.h"
#include "xscreen.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

using namespace std::chrono_literals;

// Wrong arguments end with 2 before anything starts. After that, a failure thrown as a
// std::exception on the way ends with 1, and 0 means the run got through to the second screenshot.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program> <folder for the screenshots>\n", argv[0]);
        return 2;
    }
    // Qt picks its platform when the application object is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString shots = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // The name prefixes both pictures: a program wheelword3 gives wheelword3-start.png and
    // wheelword3-spin.png.
    const QString name = QFileInfo(program).fileName();
    try {
        QDir().mkpath(shots);
        // Destruction runs in reverse, also when something throws: the game goes first, then the
        // screen, and the display they use last.
        VirtualDisplay display;
        XScreen screen(display.name());
        GameProcess game(program, display.name(), GameProcess::ProgramFolder);
        const auto client = screen.waitForWindow(QStringLiteral("Form1"), 30s);
        if (!client)
            throw std::runtime_error("the game window did not open");
        GameScreen window(screen, *client);
        window.waitForFirstPaint(10s);

        const QString started = shots + QStringLiteral("/%1-start.png").arg(name);
        window.window().save(started);
        // Taken before the click, since waitForRest needs the status line's look from before the
        // spin.
        const QImage before = window.statusArea();
        window.clickSpinButton();
        if (!window.waitForRest(before, 30s).settled)
            throw std::runtime_error("the wheel did not come to rest");
        const QString spun = shots + QStringLiteral("/%1-spin.png").arg(name);
        window.window().save(spun);
        std::printf("%s: the window after start-up: %s\n%s: after one spin: %s\n", qPrintable(name),
                    qPrintable(started), qPrintable(name), qPrintable(spun));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return 1;
    }
    return 0;
}
