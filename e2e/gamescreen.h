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
    // Where the scene, designed at 972 x 721, stands in the window: the
    // scale it is drawn at, and its top-left corner inside the window.
    struct Scene {
        double scale = 1;
        QPoint origin;

        // The largest scale at which the scene fits a window's inside,
        // keeping its aspect, centred in it.
        static Scene fitting(QSize inside);
        // A rectangle of the scene as designed, where it stands in the
        // window: both corners scaled and rounded.
        QRect placed(const QRect &designed) const;
    };

    GameScreen(XScreen &screen, QRect client) : GameScreen(screen, client, Scene{1, QPoint()}) {}
    GameScreen(XScreen &screen, QRect client, Scene scene) : screen(screen), client(client), scene(scene) {}

    QImage window() { return screen.grab(client); }
    QImage statusArea() { return grabPlaced(statusRect()); }
    QImage cell(int n) { return grabPlaced(cellRect(n)); }
    QImage button() { return grabPlaced(buttonRect()); }
    // A rectangle of the scene as designed, read from the screen where the
    // scene stands.
    QImage grabPlaced(const QRect &designed) { return screen.grab(onScreen(designed)); }
    QRect onScreen(const QRect &designed) const { return scene.placed(designed).translated(client.topLeft()); }

    void clickCell(int n) { screen.click(onScreen(cellRect(n)).center()); }
    void clickSpinButton() { screen.click(onScreen(buttonRect()).center()); }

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

    // At scale 1, the window's pixels outside the status line, the cells and the button
    // equal the picture's, drawn at the top-left over the background.
    static int differingPixels(const QImage &window, const QImage &picture);

    // A picture as the game draws it: decoded, at its own size.
    static QImage drawn(Picture &picture);

    static QRect cellRect(int n) { return {80 + 72 * (n - 1), 88, 65, 81}; }
    static QRect statusRect() { return {0, 200, 972, 90}; }
    static QRect buttonRect() { return {264, 624, 289, 41}; }

private:
    Rest watchSpin(const QImage *statusBefore, std::chrono::milliseconds timeout);

    XScreen &screen;
    QRect client;
    Scene scene;
};
