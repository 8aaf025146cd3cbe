#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real window manager (openbox) on an X display, for as long as the object
// lives: it frames each window with a title bar and tells the frame's size
// in _NET_FRAME_EXTENTS.
class WindowManager {
public:
    // Throws std::runtime_error when it does not come up.
    explicit WindowManager(const QString &displayName);
    ~WindowManager();

private:
    QTemporaryDir home;
    QProcess process;
};
