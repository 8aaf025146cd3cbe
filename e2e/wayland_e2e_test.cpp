// End to end: which Qt platform the game runs on, on a Wayland session
// (weston's headless back end, with and without XWayland) and on an X11 one
// (Xvfb). The platform in use is read from the running program's own
// memory map: the plugin libraries it holds.
#include "virtualdisplay.h"
#include "waylandlog.h"
#include "westoncompositor.h"
#include "xscreen.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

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
        EXPECT_TRUE(QTest::qWaitFor([&] { return onWayland(mapsOf(game.pid())); }, 20000)) << "not on Wayland";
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

// Whether the client answered the compositor's request for the whole output:
// after its toplevel's configure of the output's size, a commit on the
// toplevel's surface of a buffer of exactly that size, with the window's
// geometry the whole buffer. A frame with decorations drawn round the scene
// is larger than its geometry; a window that kept its own size commits a
// smaller buffer.
bool filledWhenAsked(const QList<WaylandLog::Message> &messages, QSize output)
{
    QHash<QString, QString> surfaceOf;    // xdg_surface: its wl_surface
    QHash<QString, QString> roleOf;       // xdg_toplevel: its xdg_surface
    QHash<QString, QRect> geometryOf;     // xdg_surface: its window geometry
    QHash<QString, QSize> sizeOf;         // wl_buffer
    QHash<QString, QString> attachedTo;   // wl_surface: its pending buffer
    QSet<QString> asked;                  // xdg_surfaces asked for the output
    for (const WaylandLog::Message &message : messages) {
        const QString interface = message.object.section(QLatin1Char('@'), 0, 0);
        auto number = [&](int i) { return message.arguments.value(i).toInt(); };
        auto object = [&](int i) { return WaylandLog::objectIn(message.arguments.value(i)); };
        if (!message.sent) {
            if (interface == QLatin1String("xdg_toplevel") && message.name == QLatin1String("configure")
                && QSize(number(0), number(1)) == output)
                asked.insert(roleOf.value(message.object));
        } else if (message.name == QLatin1String("get_xdg_surface")) {
            surfaceOf.insert(object(0), object(1));
        } else if (message.name == QLatin1String("get_toplevel")) {
            roleOf.insert(object(0), message.object);
        } else if (message.name == QLatin1String("set_window_geometry")) {
            geometryOf.insert(message.object, QRect(number(0), number(1), number(2), number(3)));
        } else if (message.name == QLatin1String("create_buffer")) {
            sizeOf.insert(object(0), QSize(number(2), number(3)));
        } else if (interface == QLatin1String("wl_surface") && message.name == QLatin1String("attach")) {
            attachedTo.insert(message.object, object(0));
        } else if (interface == QLatin1String("wl_surface") && message.name == QLatin1String("commit")) {
            for (const QString &xdgSurface : asked)
                if (surfaceOf.value(xdgSurface) == message.object
                    && geometryOf.value(xdgSurface) == QRect(QPoint(), output)
                    && sizeOf.value(attachedTo.value(message.object)) == output)
                    return true;
        }
    }
    return false;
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

// The reading of a full-screen frame, on logs in both of libwayland's forms
// and on the frames that must not count: one with decorations round it, one
// the size the window had before it was asked.
TEST(WaylandLogOfAFullScreenFrame, ReadInEitherFormOfTheLog)
{
    // Qt 6.4 on libwayland 1.21: a frame of the old size first, then the whole output.
    const char *before123 = R"([ 100.001]  -> xdg_wm_base@3.get_xdg_surface(new id xdg_surface@12, wl_surface@7)
[ 100.002]  -> xdg_surface@12.get_toplevel(new id xdg_toplevel@13)
[ 100.003]  -> wl_surface@7.commit()
[ 100.004] xdg_toplevel@13.configure(1920, 1080, array[4])
[ 100.005] xdg_surface@12.configure(1)
[ 100.006]  -> xdg_surface@12.set_window_geometry(0, 0, 1920, 1080)
[ 100.007]  -> xdg_surface@12.ack_configure(1)
[ 100.008]  -> wl_shm_pool@19.create_buffer(new id wl_buffer@20, 0, 972, 721, 3888, 0)
[ 100.009]  -> wl_surface@7.attach(wl_buffer@20, 0, 0)
[ 100.010]  -> wl_surface@7.commit()
[ 100.011]  -> wl_shm_pool@22.create_buffer(new id wl_buffer@23, 0, 1920, 1080, 7680, 0)
[ 100.012]  -> wl_surface@7.attach(wl_buffer@23, 0, 0)
[ 100.013]  -> wl_surface@7.commit()
)";
    // Qt 6.8 on libwayland 1.23.
    const char *from123 = R"([ 200.001] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#13, wl_surface#12)
[ 200.002] {Default Queue}  -> xdg_surface#13.get_toplevel(new id xdg_toplevel#14)
[ 200.003] {Default Queue}  -> wl_surface#12.commit()
[ 200.004] {Default Queue} xdg_toplevel#14.configure(1920, 1080, array[4])
[ 200.005] {Default Queue} xdg_surface#13.configure(1)
[ 200.006] {Default Queue}  -> xdg_surface#13.ack_configure(1)
[ 200.007] {Default Queue}  -> xdg_surface#13.set_window_geometry(0, 0, 1920, 1080)
[ 200.008] {Default Queue}  -> wl_shm_pool#17.create_buffer(new id wl_buffer#18, 0, 1920, 1080, 7680, 0)
[ 200.009]  -> wl_surface#12.frame(new id wl_callback#19)
[ 200.010] {Default Queue}  -> wl_surface#12.attach(wl_buffer#18, 0, 0)
[ 200.011] {Default Queue}  -> wl_surface#12.commit()
)";
    const char *decorated = R"([ 300.001] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#13, wl_surface#12)
[ 300.002] {Default Queue}  -> xdg_surface#13.get_toplevel(new id xdg_toplevel#14)
[ 300.003] {Default Queue} xdg_toplevel#14.configure(1920, 1080, array[4])
[ 300.004] {Default Queue} xdg_surface#13.configure(1)
[ 300.005] {Default Queue}  -> xdg_surface#13.ack_configure(1)
[ 300.006] {Default Queue}  -> xdg_surface#13.set_window_geometry(3, 30, 1920, 1080)
[ 300.007] {Default Queue}  -> wl_shm_pool#17.create_buffer(new id wl_buffer#18, 0, 1926, 1113, 7704, 0)
[ 300.008] {Default Queue}  -> wl_surface#12.attach(wl_buffer#18, 0, 0)
[ 300.009] {Default Queue}  -> wl_surface#12.commit()
)";
    const char *keptItsSize = R"([ 400.001] {Default Queue}  -> xdg_wm_base#3.get_xdg_surface(new id xdg_surface#13, wl_surface#12)
[ 400.002] {Default Queue}  -> xdg_surface#13.get_toplevel(new id xdg_toplevel#14)
[ 400.003] {Default Queue} xdg_toplevel#14.configure(1920, 1080, array[4])
[ 400.004] {Default Queue} xdg_surface#13.configure(1)
[ 400.005] {Default Queue}  -> xdg_surface#13.ack_configure(1)
[ 400.006] {Default Queue}  -> xdg_surface#13.set_window_geometry(0, 0, 972, 721)
[ 400.007] {Default Queue}  -> wl_shm_pool#17.create_buffer(new id wl_buffer#18, 0, 972, 721, 3888, 0)
[ 400.008] {Default Queue}  -> wl_surface#12.attach(wl_buffer#18, 0, 0)
[ 400.009] {Default Queue}  -> wl_surface#12.commit()
)";
    const struct {
        const char *what;
        QString log;
        bool filled;
    } cases[] = {
        {"libwayland before 1.23", QString::fromLatin1(before123), true},
        {"libwayland 1.23", QString::fromLatin1(from123), true},
        {"the last commit not yet ended", QString::fromLatin1(from123).chopped(1), false},
        {"decorated", QString::fromLatin1(decorated), false},
        {"kept its size", QString::fromLatin1(keptItsSize), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filledWhenAsked(WaylandLog::read(c.log), QSize(1920, 1080)), c.filled);
    }
}

// Natively on Wayland, a compositor that shows its windows full screen (weston's
// kiosk) asks the game's xdg_toplevel for the whole output, and the game
// answers with a frame of that size, undecorated: the scene grows to fill it.
// Read from libwayland's own account of the messages, as the headless
// compositor shows no pixels of a kiosk.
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return filledWhenAsked(WaylandLog::read(game.said()), QSize(1920, 1080)); }, 30000))
        << "no full-screen frame; the game said:\n"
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
