#pragma once

#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QString>

// A private X server (Xvfb) on a free display number, for as long as the
// object lives.
class VirtualDisplay {
public:
    // Throws std::runtime_error when the server does not come up.
    VirtualDisplay() : VirtualDisplay(QSize(1280, 1024)) {}
    // A screen of the given size; options go to Xvfb as they are.
    explicit VirtualDisplay(QSize screen, const QStringList &options = {});
    ~VirtualDisplay();

    QString name() const { return displayName; }  // such as ":3"

private:
    QProcess server;
    QString displayName;
};
