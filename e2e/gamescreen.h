#pragma once

#include "xscreen.h"

#include <QImage>
#include <QRect>

#include <chrono>

// The game's window as a player sees it on the screen: where its parts
// stand, and what its pixels say about the spin.
class Picture;

class GameScreen {
public:
    GameScreen(XScreen &screen, QRect client) : screen(screen), client(client) {}

    QImage window() { return screen.grab(client); }
    QImage statusArea() { return screen.grab(statusRect().translated(client.topLeft())); }
    QImage cell(int n) { return screen.grab(cellRect(n).translated(client.topLeft())); }

    void clickCell(int n) { screen.click(client.topLeft() + cellRect(n).center()); }
    void clickSpinButton() { screen.click(client.topLeft() + QRect(264, 624, 289, 41).center()); }

    // Waits until the window has drawn itself: the status line shows and
    // two screenshots in a row agree.
    bool waitForFirstPaint(std::chrono::milliseconds timeout);

    // Red pixels of the status line's text.
    static int redPixels(const QImage &image);

    struct Rest {
        bool sawStatusHidden = false;
        bool started = false;  // the spin was seen to start
        bool settled = false;
    };
    // Watches a spin from the input that starts it. The spin must first be
    // seen to start: the status line hidden, or, for a spin of one step,
    // shown changed from statusBefore, the status area before the input.
    // Then the wheel must rest for longer than any step takes with the
    // status line on show.
    Rest waitForRest(const QImage &statusBefore, std::chrono::milliseconds timeout);
    // The same, called at once after the input: the status area as it is
    // now stands for the one before.
    Rest waitForRest(std::chrono::milliseconds timeout) { return waitForRest(statusArea(), timeout); }
    // Waits for a wheel that has stopped, or is about to, to rest as above,
    // without asking to see it start: after an error box, say.
    Rest waitForStill(std::chrono::milliseconds timeout) { return watchSpin(nullptr, timeout); }

    // The window's pixels outside the status line, the cells and the button
    // equal the picture's, drawn at the top-left over the background.
    static int differingPixels(const QImage &window, const QImage &picture);

    // A picture as the game draws it: decoded, at its own size.
    static QImage drawn(Picture &picture);

    static QRect cellRect(int n) { return {80 + 72 * (n - 1), 88, 65, 81}; }
    static QRect statusRect() { return {0, 200, 972, 90}; }

private:
    Rest watchSpin(const QImage *statusBefore, std::chrono::milliseconds timeout);

    XScreen &screen;
    QRect client;
};
