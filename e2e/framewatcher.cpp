/*
 * Turns the X server's damage reports for the root window into frames. next() takes single
 * rectangles off the connection, and settle() and frame() are loops over it. They share one event
 * queue, so a rectangle one call consumes is gone for the next; drawing still queued from before
 * counts towards a later frame() unless settle() drops it first.
 */
#include "framewatcher.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <stdexcept>

#include <poll.h>

using namespace std::chrono_literals;

FrameWatcher::FrameWatcher(const QString &displayName)
{
    display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display)
        throw std::runtime_error("cannot open X display " + displayName.toStdString());
    int error = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &error))
        throw std::runtime_error("the X server has no DAMAGE extension");
    damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // Waits until the server has handled the create request, so drawing from here on is reported.
    XSync(display, False);
}

FrameWatcher::~FrameWatcher()
{
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
}

std::optional<FrameWatcher::Rect> FrameWatcher::next(Clock::time_point deadline)
{
    for (;;) {
        // The queue is emptied before the deadline is checked, so even a past deadline yields a
        // rectangle already waiting.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto *notify = reinterpret_cast<const XDamageNotifyEvent *>(&event);
                return Rect{notify->area.x, notify->area.y, notify->area.width, notify->area.height, Clock::now(),
                            notify->timestamp};
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<long long>(left, 5)));
    }
}

void FrameWatcher::settle(std::chrono::milliseconds quiet)
{
    while (next(Clock::now() + quiet)) {
    }
}

std::optional<FrameWatcher::Rect> FrameWatcher::frame(Clock::time_point deadline, long area, const Rect &apart)
{
    // A rectangle only partly inside apart counts with its whole area.
    const auto inside = [&apart](const Rect &r) {
        return apart.width > 0 && apart.height > 0 && r.x >= apart.x && r.y >= apart.y
            && r.x + r.width <= apart.x + apart.width && r.y + r.height <= apart.y + apart.height;
    };
    long covered = 0;
    Clock::time_point burst{};
    while (const std::optional<Rect> rect = next(deadline)) {
        if (inside(*rect))
            continue;
        // Measured from the burst's first rectangle, not the previous one. With area 1000, 600
        // pixels at 0 ms and 500 at 20 ms make a frame; with the second at 40 ms, the sum restarts
        // at 500.
        if (rect->at - burst > 30ms)
            covered = 0;
        if (covered == 0)
            burst = rect->at;
        covered += long(rect->width) * rect->height;
        if (covered >= area) {
            // The rest of the burst is the same frame.
            while (next(std::min(deadline, Clock::now() + 30ms))) {
            }
            return rect;
        }
    }
    return std::nullopt;
}
