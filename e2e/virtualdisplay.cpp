/*
 * Runs Xvfb as a child process, returning from the constructor only once the server has reported
 * its display number.
 */
#include "virtualdisplay.h"

#include "childlifetime.h"

#include <stdexcept>

VirtualDisplay::VirtualDisplay(QSize screen, const QStringList &options)
{
    endWithThisProcess(server);
    // -displayfd lets the server pick a free display and tell us which.
    server.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                     QStringLiteral("0"),
                                                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")}
                                             + options);
    if (!server.waitForStarted(10000))
        throw std::runtime_error("Xvfb did not start: " + server.errorString().toStdString());
    QByteArray output;
    // The number can arrive in pieces, so reading goes on to the newline: "1" then "2\n" makes
    // ":12", not ":1".
    while (!output.contains('\n')) {
        // The limit is for each wait, not the whole loop. After a throw ~VirtualDisplay does not
        // run; QProcess's own destructor kills the server.
        if (!server.waitForReadyRead(30000))
            throw std::runtime_error("Xvfb did not report its display");
        output += server.readAllStandardOutput();
    }
    displayName = QStringLiteral(":") + QString::fromLatin1(output.trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    // Collects the killed server; returns at once if it had already ended.
    server.waitForFinished(5000);
}
