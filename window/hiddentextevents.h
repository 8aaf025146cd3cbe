#pragma once

#include <QAccessible>

// Qt 6.4's QLineEdit reports each edit to a screen reader with the text
// typed or removed, dots or not. While this lives, those reports from a
// line that shows dots (or nothing) carry stars instead, as the line's
// accessible value does; every other event passes unchanged.
class HiddenTextEvents {
public:
    HiddenTextEvents();
    ~HiddenTextEvents();
    HiddenTextEvents(const HiddenTextEvents &) = delete;
    HiddenTextEvents &operator=(const HiddenTextEvents &) = delete;

private:
    static void handle(QAccessibleEvent *event);
    static void pass(QAccessibleEvent *event);

    // The handler this one stands in front of; none is the platform's own.
    static inline QAccessible::UpdateHandler next = nullptr;
    static inline int living = 0;
};
