/*
 * Runs a private pulseaudio with a null sink, plus a pacat client that feeds it endless silence.
 * The constructor returns only once the server answers on its own socket and pacat has started,
 * and the destructor stops both. Server, pacat and pactl all take the same environment, built from
 * the temporary home and the socket path, which keeps them on this server.
 */
#include "privatesoundserver.h"

#include "childlifetime.h"
#include "xscreen.h"

#include <QDir>
#include <QTest>

#include <stdexcept>

#include <signal.h>

PrivateSoundServer::PrivateSoundServer()
{
    if (!home.isValid())
        throw std::runtime_error("cannot make a folder for the sound server");
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before the first environment() call, which builds PULSE_SERVER from it.
    socket = home.path() + QStringLiteral("/native");
    server.setProcessEnvironment(environment());
    server.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    server.setStandardErrorFile(home.path() + QStringLiteral("/server.log"));
    endWithThisProcess(server);
    server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=wheelword_test"),
                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    // A started process may not be listening yet, so pactl is polled until its info names this
    // socket. A failed pactl run gives no match and is simply tried again.
    if (!server.waitForStarted(10000) || !QTest::qWaitFor([&] { return pactl({QStringLiteral("info")}).contains(socket); }, 20000))
        throw std::runtime_error("the private sound server does not come up");
    silence.setProcessEnvironment(environment());
    endWithThisProcess(silence);
    // /dev/zero never ends, so the stream plays zero samples until it is stopped.
    silence.setStandardInputFile(QStringLiteral("/dev/zero"));
    silence.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--latency-msec=5"),
                                            QStringLiteral("--client-name=silence")});
    if (!silence.waitForStarted(10000))
        throw std::runtime_error("cannot start pacat");
}

PrivateSoundServer::~PrivateSoundServer()
{
    // The client goes before the server it is connected to. Each gets five seconds to end on
    // terminate before it is killed, and is then waited for again.
    for (QProcess *p : {&silence, &server}) {
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(5000);
    }
}

QProcessEnvironment PrivateSoundServer::environment() const
{
    // Starts from the test's own environment, so PATH and the like still hold, and replaces only
    // what would lead to the user's session.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), home.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    e.insert(QStringLiteral("PULSE_SERVER"), address());
    e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return e;
}

QString PrivateSoundServer::pactl(const QStringList &arguments)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("pactl"), arguments);
    // Blocks for up to ten seconds; if pactl cannot start, the result is an empty string.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void PrivateSoundServer::kill()
{
    // Without waiting for it to go: the caller may be watching the screen.
    ::kill(pid_t(server.processId()), SIGKILL);
}
