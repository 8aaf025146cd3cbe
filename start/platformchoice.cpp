#include "platformchoice.h"

#include <QByteArray>
#include <QtGlobal>

bool PlatformChoice::chooseForSession()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    const bool waylandSession =
        qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!waylandSession)
        return false;
    qputenv("QT_QPA_PLATFORM", onWayland);
    return true;
}
