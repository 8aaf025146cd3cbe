#include "virtualdisplay.h"

#include "childlifetime.h"

#include <stdexcept>

VirtualDisplay::VirtualDisplay()
{
    endWithThisProcess(server);
    // -displayfd lets the server pick a free display and tell us which.
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!server.waitForStarted(10000))
        throw std::runtime_error("Xvfb did not start: " + server.errorString().toStdString());
    QByteArray output;
    while (!output.contains('\n')) {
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
    server.waitForFinished(5000);
}
