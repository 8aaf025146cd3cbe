/*
 * Brings up a private display and hands its name to what draws on it, watches it or manages it.
 */
#include "benchscreen.h"

#include <stdexcept>

// Members are built in the order they are declared, so display exists before screen and watcher
// ask for its name.
BenchScreen::BenchScreen(QSize size)
    : screenSize(size), display(size, {QStringLiteral("-br")}), screen(display.name()), watcher(display.name())
{
    if (!runtime.isValid())
        throw std::runtime_error("cannot make a runtime folder");
    // Qt wants a runtime folder of the user's own.
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
}

std::unique_ptr<GameProcess> BenchScreen::start(const QString &program, const QStringList &arguments, const QString &folder)
{
    return std::make_unique<GameProcess>(program, arguments, display.name(), folder, variables);
}

void BenchScreen::manageWindows()
{
    // A second call changes nothing.
    if (!windowManager)
        windowManager.emplace(display.name());
}
