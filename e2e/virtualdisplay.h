#pragma once

#include <QProcess>
#include <QString>

// A private X server (Xvfb) on a free display number, for as long as the
// object lives.
class VirtualDisplay {
public:
    // Throws std::runtime_error when the server does not come up.
    VirtualDisplay();
    ~VirtualDisplay();

    QString name() const { return displayName; }  // such as ":3"

private:
    QProcess server;
    QString displayName;
};
