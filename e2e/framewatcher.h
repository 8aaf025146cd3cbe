#pragma once

#include <QString>

#include <chrono>
#include <optional>

typedef struct _XDisplay Display;

// The frames an X screen shows, seen through the DAMAGE extension: the server
// reports every rectangle drawn on the screen, and a frame is a burst of
// drawing that covers at least a given area.
class FrameWatcher {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameWatcher(const QString &displayName);  // throws std::runtime_error
    ~FrameWatcher();
    FrameWatcher(const FrameWatcher &) = delete;
    FrameWatcher &operator=(const FrameWatcher &) = delete;

    struct Rect {
        int x, y, width, height;
        Clock::time_point at;   // when this process read it
        unsigned long serverMs; // when the server drew it, on the server's clock
    };

    // The next rectangle drawn, or nothing by the deadline.
    std::optional<Rect> next(Clock::time_point deadline);
    // Drops what was drawn until the screen has been still for quiet.
    void settle(std::chrono::milliseconds quiet);
    // Waits for a frame: drawing that covers area pixels within 30 ms, not
    // counting rectangles wholly inside `apart` (x, y, width, height; none
    // when empty). The rectangle that completed it; the rest of its burst is
    // dropped.
    std::optional<Rect> frame(Clock::time_point deadline, long area, const Rect &apart = {});

private:
    Display *display = nullptr;
    int damageEvent = 0;
    unsigned long damage = 0;
};
