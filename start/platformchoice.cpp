/*
 * Settles QT_QPA_PLATFORM before Qt reads it, by trying the displays themselves. The constructor
 * applies the command line, then the session's default, then narrows the list to the first
 * platform that answers. Connections opened on the way stay in two file-level pointers, shared by
 * all calls, until release() closes them.
 */
#include "platformchoice.h"

#include "orderlyend.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// The connections that asked, one per display.
xcb_connection_t *x = nullptr;
wl_display *wayland = nullptr;

bool answers(const QByteArray &platform)
{
    const QByteArray name = platform.split(':').first();
    if (name == "xcb") {
        // xcb_connect returns an object even on failure, so a failed attempt is kept too, and
        // asked again only after release().
        if (!x)
            x = xcb_connect(nullptr, nullptr);
        return !xcb_connection_has_error(x);
    }
    // wl_display_connect would take WAYLAND_SOCKET's descriptor from Qt.
    if (name.startsWith("wayland") && !qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        if (!wayland)
            wayland = wl_display_connect(nullptr);
        return wayland != nullptr;
    }
    return true;
}

} // namespace

PlatformChoice::PlatformChoice(int argc, char **argv)
{
    // Qt takes -platform over QT_QPA_PLATFORM: the same name stands in both.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            qputenv("QT_QPA_PLATFORM", argv[i + 1]);
    // Must follow the loop above: a platform named on the command line then counts as already set,
    // and the session's default leaves it alone.
    chooseForSession();
    if (!qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS") && !keepFirstAnsweringPlatform())
        OrderlyEnd::stop(OrderlyEnd::noDisplaySentence());
}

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

void PlatformChoice::release()
{
    if (x)
        xcb_disconnect(x);
    if (wayland)
        wl_display_disconnect(wayland);
    // Cleared because release() runs again from the destructor.
    x = nullptr;
    wayland = nullptr;
}

bool PlatformChoice::keepFirstAnsweringPlatform()
{
    // Qt's own choice here, without QT_QPA_PLATFORM, is xcb.
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const QByteArrayList platforms = asked.isEmpty() ? QByteArrayList{"xcb"} : asked.split(';');
    for (const QByteArray &platform : platforms) {
        if (answers(platform)) {
            // A single platform needs no narrowing, and an unset variable stays unset.
            if (platforms.size() > 1)
                qputenv("QT_QPA_PLATFORM", platform);
            return true;
        }
    }
    return false;
}
