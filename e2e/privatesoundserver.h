#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio of the test's own: one null sink, a socket in a folder of
// its own, its own home, and a silent stream that keeps the sink rendering
// in small blocks, as a sink does while anything plays.
class PrivateSoundServer {
public:
    PrivateSoundServer();  // throws std::runtime_error when it does not come up
    ~PrivateSoundServer();

    // For PULSE_SERVER.
    QString address() const { return QStringLiteral("unix:") + socket; }
    QString monitor() const { return QStringLiteral("wheelword_test.monitor"); }
    // pactl's output for these arguments, against this server.
    QString pactl(const QStringList &arguments);
    // Ends the server at once, as a crash would.
    void kill();
    QProcessEnvironment environment() const;

private:
    QTemporaryDir home;
    QString socket;
    QProcess server;
    QProcess silence;
};
