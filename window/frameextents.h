#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

class QWindow;
struct xcb_connection_t;

// The frame an X window manager will put around a window not yet shown,
// asked for as the window managers' standard (_NET_REQUEST_FRAME_EXTENTS)
// lets a program ask. Nothing when the platform is not X11, when the window
// manager does not answer such requests, or when no answer comes in time.
class FrameExtents {
public:
    // Starts looking up the names it needs, without waiting for the answer.
    FrameExtents();

    std::optional<QMargins> ask(QWindow &window, std::chrono::milliseconds patience);

private:
    enum Name { Supported, Request, Extents, NameCount };

    xcb_connection_t *connection = nullptr;
    unsigned int lookups[NameCount] = {};
};
