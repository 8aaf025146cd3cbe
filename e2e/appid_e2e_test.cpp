// End to end: the name a Wayland desktop knows each program by, its
// xdg_toplevel's app_id, read from libwayland's own account of the messages
// on weston's headless back end.
#include "waylandlog.h"
#include "westoncompositor.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

// Natively on Wayland each program gives its window the id of its menu
// entry, which the compositor matches it to its entry and icon by.
TEST(AppIdOnWayland, EachProgramNamesItsMenuEntry)
{
    WestonCompositor weston(WestonCompositor::WithoutXWayland);
    for (int edition = 1; edition <= 5; ++edition) {
        SCOPED_TRACE("edition " + std::to_string(edition));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.waylandDisplay());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.runtimeFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess game;
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(QStringLiteral(WHEELWORD_PROGRAM_DIR));
        game.setReadChannel(QProcess::StandardError);
        game.start(QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition), {});
        ASSERT_TRUE(game.waitForStarted(10000));

        // The app_id goes with the window's role, before its first frame.
        QString said, given;
        const bool named = QTest::qWaitFor([&] {
            // Read the pipe now, not only when the wait's pass of events does.
            game.waitForReadyRead(10);
            said += QString::fromLocal8Bit(game.readAllStandardError());
            for (const WaylandLog::Message &message : WaylandLog::read(said))
                if (message.sent && message.object.startsWith(QLatin1String("xdg_toplevel@"))
                    && message.name == QLatin1String("set_app_id") && message.arguments.size() == 1)
                    given = message.arguments.front();
            return !given.isEmpty();
        }, 20000);
        EXPECT_TRUE(named) << "no app_id given";
        EXPECT_EQ(given.toStdString(), "\"io.github.wheelword.wheelword" + std::to_string(edition) + "\"");
        EXPECT_EQ(game.state(), QProcess::Running);
        game.terminate();
        if (!game.waitForFinished(5000))
            game.kill();
        game.waitForFinished(5000);
    }
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
