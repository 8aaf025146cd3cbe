#pragma once

#include "framewatcher.h"
#include "gameprocess.h"
#include "virtualdisplay.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private X server with a black root window for the programs measured,
// the frames it shows and the input it takes. Every program it starts, and
// the server itself, end with this process.
class BenchScreen {
public:
    explicit BenchScreen(QSize size);  // throws std::runtime_error

    QSize size() const { return screenSize; }
    FrameWatcher &frames() { return watcher; }
    XScreen &input() { return screen; }

    // Starts program with these arguments in folder, on this screen.
    std::unique_ptr<GameProcess> start(const QString &program, const QStringList &arguments, const QString &folder);
    // A window manager (openbox) from now on, for the programs that need
    // one to go full screen.
    void manageWindows();

private:
    QSize screenSize;
    VirtualDisplay display;
    XScreen screen;
    FrameWatcher watcher;
    QTemporaryDir runtime;
    QProcessEnvironment variables;
    std::optional<WindowManager> windowManager;
};
