#include "westoncompositor.h"

#include "childlifetime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

#include <sys/stat.h>

WestonCompositor::WestonCompositor(X11 x11, Shell shell) : socket(QStringLiteral("wheelword-%1").arg(QCoreApplication::applicationPid()))
{
    if (!runtime.isValid() || !QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw std::runtime_error("cannot make a runtime folder for weston");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--no-config"),
                             QStringLiteral("--socket=") + socket, QStringLiteral("--width=1920"),
                             QStringLiteral("--height=1080")};
    if (x11 == WithXWayland) {
        // Weston puts XWayland's socket in the X11 socket folder but does not
        // make the folder, as Xvfb does: a fresh /tmp has none till boot's
        // tmpfiles or an X server makes it.
        if (::mkdir("/tmp/.X11-unix", 01777) == 0)
            ::chmod("/tmp/.X11-unix", 01777);
        arguments << QStringLiteral("--xwayland");
    }
    if (shell == KioskShell)
        arguments << QStringLiteral("--shell=kiosk-shell.so");
    endWithThisProcess(weston);
    weston.start(QStringLiteral("weston"), arguments);
    if (!weston.waitForStarted(10000))
        throw std::runtime_error("weston did not start: " + weston.errorString().toStdString());

    // Weston logs its X display when XWayland is ready to be asked for, and
    // its socket is there once it takes clients.
    static const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    QByteArray log;
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(runtime.filePath(socket)) || (x11 == WithXWayland && x11Display.isEmpty())) {
        if (deadline.hasExpired() || weston.state() != QProcess::Running)
            throw std::runtime_error("weston did not come up:\n" + log.toStdString());
        weston.waitForReadyRead(100);
        log += weston.readAll();
        if (const auto match = listening.match(QString::fromLocal8Bit(log)); match.hasMatch())
            x11Display = match.captured(1);
    }
}

WestonCompositor::~WestonCompositor()
{
    weston.terminate();
    if (!weston.waitForFinished(5000))
        weston.kill();
    weston.waitForFinished(5000);
}
