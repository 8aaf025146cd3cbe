// End to end: which Qt platform the game runs on, on a Wayland session
// (weston's headless back end, with and without XWayland) and on an X11 one
// (Xvfb). The platform in use is read from the running program's own
// memory map: the plugin libraries it holds.
#include "virtualdisplay.h"
#include "westoncompositor.h"
#include "xscreen.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString program = QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword3");

// The program's memory map, empty once it has gone.
QString mapsOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
}

// Qt's Wayland platform loads a shell integration once it has its
// compositor; its X11 platform has no such thing.
bool onWayland(const QString &maps)
{
    return maps.contains(QStringLiteral("/wayland-shell-integration/"));
}

bool holdsXcb(const QString &maps)
{
    return maps.contains(QStringLiteral("/platforms/libqxcb.so"));
}

// The game started with a desktop session's variables and nothing of the
// test's own display.
class SessionGame {
public:
    SessionGame(const QProcessEnvironment &session)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        if (!runtime.isValid())
            throw std::runtime_error("cannot make a runtime folder");
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(session);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QStringLiteral(WHEELWORD_PROGRAM_DIR));
        process.start(program, {});
        if (!process.waitForStarted(10000))
            throw std::runtime_error("cannot start the game");
    }
    ~SessionGame() { stop(); }

    qint64 pid() const { return process.processId(); }
    // All the game has said on standard error so far.
    QString said()
    {
        // Without an event loop, QProcess reads its pipe only when asked to.
        process.setReadChannel(QProcess::StandardError);
        process.waitForReadyRead(10);
        standardError += QString::fromLocal8Bit(process.readAllStandardError());
        return standardError;
    }
    bool isRunning() const { return process.state() == QProcess::Running; }
    // Ends the game; what it said on standard error.
    QString stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
        return said();
    }

private:
    QTemporaryDir runtime;
    QProcess process;
    QString standardError;
};

enum class Platform { X11, Wayland };

// Waits for the game's window on the platform it should use, then checks
// that it holds no other; what the game said goes back for more checks.
void expectGameOn(Platform expected, const QProcessEnvironment &session, const QString &xDisplay, QString *said = nullptr)
{
    SessionGame game(session);
    if (expected == Platform::X11) {
        XScreen screen(xDisplay);
        ASSERT_TRUE(screen.waitForWindow(QStringLiteral("Form1"), 20s).has_value()) << "no window on " << xDisplay.toStdString();
        const QString maps = mapsOf(game.pid());
        EXPECT_TRUE(holdsXcb(maps));
        EXPECT_FALSE(onWayland(maps));
        EXPECT_FALSE(maps.contains(QStringLiteral("/platforms/libqwayland"))) << "the Wayland platform was loaded too";
    } else {
        EXPECT_TRUE(waitUntil([&] { return onWayland(mapsOf(game.pid())); }, 20s)) << "not on Wayland";
        EXPECT_TRUE(game.isRunning());
    }
    const QString standardError = game.stop();
    if (said)
        *said = standardError;
}

QProcessEnvironment variables(std::initializer_list<std::pair<const char *, QString>> values)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : values)
        if (!value.isNull())
            environment.insert(QString::fromLatin1(name), value);
    return environment;
}

} // namespace

// On a Wayland session the game runs through XWayland where there is one,
// as only X11 lets it ask for its window's position; natively on Wayland
// where there is none. A platform the user names wins.
TEST(PlatformOnAWaylandSession, XWaylandFirstUnlessTheUserChose)
{
    struct Case {
        const char *what;
        WestonCompositor::X11 x11;
        QString userPlatform;
        Platform expected;
    };
    const Case cases[] = {
        {"with XWayland", WestonCompositor::WithXWayland, {}, Platform::X11},
        {"without XWayland", WestonCompositor::WithoutXWayland, {}, Platform::Wayland},
        {"the user's wayland, with XWayland", WestonCompositor::WithXWayland, QStringLiteral("wayland"), Platform::Wayland},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WestonCompositor weston(c.x11);
        const QProcessEnvironment session = variables({
            {"XDG_SESSION_TYPE", QStringLiteral("wayland")},
            {"WAYLAND_DISPLAY", weston.waylandDisplay()},
            {"XDG_RUNTIME_DIR", weston.runtimeFolder()},
            {"DISPLAY", weston.xDisplay().isEmpty() ? QString() : weston.xDisplay()},
            {"QT_QPA_PLATFORM", c.userPlatform},
        });
        QString said;
        expectGameOn(c.expected, session, weston.xDisplay(), &said);
        // The game's own try of X11 where there is none is no news.
        EXPECT_FALSE(said.contains(QStringLiteral("xcb"))) << said.toStdString();
    }
}

// On an X11 session, and where the user names xcb, the game is on X11.
TEST(PlatformOnAnX11Session, X11)
{
    VirtualDisplay display;
    for (const QString &userPlatform : {QString(), QStringLiteral("xcb")}) {
        SCOPED_TRACE(userPlatform.toStdString());
        expectGameOn(Platform::X11,
                     variables({{"XDG_SESSION_TYPE", QStringLiteral("x11")},
                                {"DISPLAY", display.name()},
                                {"QT_QPA_PLATFORM", userPlatform}}),
                     display.name());
    }
}

// Natively on Wayland, a compositor that shows its windows full screen (weston's
// kiosk) asks the game's xdg_toplevel for the whole output, and the game
// answers with a frame of that size: the scene grows to fill it. Read from
// libwayland's own account of the messages, as the headless compositor
// shows no pixels of a kiosk.
TEST(FullScreenOnWayland, TheCompositorsRequestFillsTheOutput)
{
    WestonCompositor weston(WestonCompositor::WithoutXWayland, WestonCompositor::KioskShell);
    SessionGame game(variables({
        {"XDG_SESSION_TYPE", QStringLiteral("wayland")},
        {"WAYLAND_DISPLAY", weston.waylandDisplay()},
        {"XDG_RUNTIME_DIR", weston.runtimeFolder()},
        {"QT_QPA_PLATFORM", QStringLiteral("wayland")},
        {"WAYLAND_DEBUG", QStringLiteral("client")},
    }));
    static const QRegularExpression askedFull(QStringLiteral("xdg_toplevel@\\d+\\.configure\\(1920, 1080,"));
    static const QRegularExpression fullFrame(
        QStringLiteral("create_buffer\\(new id wl_buffer@(\\d+), \\d+, 1920, 1080, 7680,"));
    auto attached = [&] {
        const QString said = game.said();
        const qsizetype asked = said.indexOf(askedFull);
        const QRegularExpressionMatch frame = fullFrame.match(said, asked < 0 ? 0 : asked);
        return asked >= 0 && frame.hasMatch()
            && said.indexOf(QStringLiteral("wl_surface@"), frame.capturedEnd()) >= 0
            && said.contains(QStringLiteral(".attach(wl_buffer@%1,").arg(frame.captured(1)));
    };
    EXPECT_TRUE(waitUntil(attached, 30s)) << "no full-screen frame; the game said:\n"
                                          << game.said().right(4000).toStdString();
    EXPECT_TRUE(game.isRunning());
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
