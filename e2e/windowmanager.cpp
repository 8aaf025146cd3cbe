/*
 * Runs openbox as a child process; the constructor returns only once xprop finds the window
 * manager's mark on the root window, and the destructor ends the process.
 */
#include "windowmanager.h"

#include "childlifetime.h"
#include "xscreen.h"

#include <QTest>

#include <stdexcept>

namespace {

// A window manager that follows the desktop standards says so on the root
// window, once it has taken the screen.
bool managed(const QString &displayName)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished(10000);
    // The text decides, not the exit code: without the property, or if xprop fails, "window id" is
    // missing and the caller asks again.
    return xprop.readAllStandardOutput().contains("window id");
}

} // namespace

WindowManager::WindowManager(const QString &displayName)
{
    // Its settings and log go to a home of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("HOME"), home.path());
    // If inherited, these would take precedence over HOME and lead openbox out of its temporary
    // folder.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithThisProcess(process);
    process.start(QStringLiteral("openbox"), {});
    if (!process.waitForStarted(10000))
        throw std::runtime_error("openbox did not start: " + process.errorString().toStdString());
    // An early exit also ends the wait, rather than using up the 30 seconds; the second state
    // check tells it from success.
    if (!QTest::qWaitFor([&] { return managed(displayName) || process.state() != QProcess::Running; }, 30000)
        || process.state() != QProcess::Running)
        throw std::runtime_error("openbox did not take the screen");
}

WindowManager::~WindowManager()
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    // Reaps a killed process before the QProcess member is destroyed; returns at once if it has
    // already finished.
    process.waitForFinished(5000);
}
