#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private Wayland session: weston on its headless back end, in a runtime
// folder of its own, with or without XWayland.
class WestonCompositor {
public:
    enum X11 { WithoutXWayland, WithXWayland };
    // Weston's desktop, or its kiosk, which shows each window full screen.
    enum Shell { DesktopShell, KioskShell };

    // Throws std::runtime_error when weston does not come up.
    explicit WestonCompositor(X11 x11, Shell shell = DesktopShell);
    ~WestonCompositor();

    QString runtimeFolder() const { return runtime.path(); }
    QString waylandDisplay() const { return socket; }
    // XWayland's display, such as ":3"; empty without XWayland.
    QString xDisplay() const { return x11Display; }

private:
    QTemporaryDir runtime;
    QProcess weston;
    QString socket;
    QString x11Display;
};
