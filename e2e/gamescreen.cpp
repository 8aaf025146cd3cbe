/*
 * Turns rectangles of the designed scene into window positions and judges from screenshots alone
 * what the game is doing. The status line's red text is the main signal: more than 300 red pixels
 * in its area count as shown, both for the first paint and for a spin. Pictures are compared pixel
 * by pixel, leaving out the parts drawn over them.
 */
#include "gamescreen.h"

#include "picture.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <thread>

GameScreen::Scene GameScreen::Scene::fitting(QSize inside)
{
    // The tighter side sets the scale and the other gets equal margins. An inside of 1944 x 1000
    // gives min(2, 1.387), so the scene is 1348 x 1000 with its origin at (298, 0).
    const double scale = std::min(inside.width() / 972.0, inside.height() / 721.0);
    const QSize drawn(int(std::lround(972 * scale)), int(std::lround(721 * scale)));
    return {scale, QPoint((inside.width() - drawn.width()) / 2, (inside.height() - drawn.height()) / 2)};
}

QRect GameScreen::Scene::placed(const QRect &designed) const
{
    const auto at = [this](int x, int y) {
        return origin + QPoint(int(std::lround(x * scale)), int(std::lround(y * scale)));
    };
    // Rounds the edge just past the rectangle, then steps back a pixel because QRect's corners are
    // inclusive. Rectangles that touch in the design so still touch when scaled. At scale 1.5 and
    // origin (0, 0), cell 1 spans x from 120 to 217: 145 * 1.5 rounds to 218, less 1.
    return QRect(at(designed.left(), designed.top()),
                 at(designed.left() + designed.width(), designed.top() + designed.height()) - QPoint(1, 1));
}


int GameScreen::redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70;
        }
    return count;
}

bool GameScreen::waitForFirstPaint(std::chrono::milliseconds timeout)
{
    QImage last;
    return QTest::qWaitFor(
        [&] {
            const QImage now = window();
            // The null first value of last matches no screenshot, so at least two are taken.
            const bool same = now == last && redPixels(now.copy(scene.placed(statusRect()))) > 300;
            last = now;
            return same;
        },
        int(timeout.count()));
}

GameScreen::Rest GameScreen::waitForRest(const QImage &statusBefore, std::chrono::milliseconds timeout)
{
    return watchSpin(&statusBefore, timeout);
}

GameScreen::Rest GameScreen::watchSpin(const QImage *statusBefore, std::chrono::milliseconds timeout)
{
    // The slowest spin steps every 250 ms: a still wheel for 800 ms with
    // the status line showing means the spin is over. A wheel still on the
    // picture it showed before the input has not begun to turn.
    using namespace std::chrono;
    constexpr auto stillFor = milliseconds(800);
    Rest rest;
    // Without an earlier status area there is nothing to compare, so the spin counts as started.
    rest.started = !statusBefore;
    const auto deadline = steady_clock::now() + timeout;
    QImage last;
    auto stillSince = steady_clock::now();
    while (steady_clock::now() < deadline) {
        const QImage now = window();
        const QImage status = now.copy(scene.placed(statusRect()));
        const bool statusShown = redPixels(status) > 300;
        // Both flags only ever turn on, so a status line hidden for a single screenshot is
        // remembered.
        rest.sawStatusHidden |= !statusShown;
        rest.started |= !statusShown || (statusBefore && status != *statusBefore);
        // Any change, a hidden status line or a spin not yet started restarts the clock, so only
        // an unbroken still stretch settles.
        if (now != last || !statusShown || !rest.started) {
            last = now;
            stillSince = steady_clock::now();
        } else if (steady_clock::now() - stillSince > stillFor) {
            rest.settled = true;
            return rest;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    // On timeout settled stays false, while the other flags still tell what was seen.
    return rest;
}

int GameScreen::differingPixels(const QImage &window, const QImage &picture)
{
    // These are unscaled scene coordinates. The first strip is ten cell pitches of 72 wide, so it
    // also hides the gaps between cells.
    const QRect overlays[] = {{80, 88, 720, 81}, statusRect(), {264, 624, 289, 41}};
    int differing = 0;
    // Only the area common to both images is compared: a difference in size adds nothing, and an
    // empty image gives 0.
    for (int y = 0; y < window.height() && y < picture.height(); ++y)
        for (int x = 0; x < window.width() && x < picture.width(); ++x) {
            bool covered = false;
            for (const QRect &r : overlays)
                covered |= r.contains(x, y);
            differing += !covered && window.pixel(x, y) != picture.pixel(x, y);
        }
    return differing;
}

QImage GameScreen::drawn(Picture &picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    picture.draw(painter, QPoint(0, 0));
    return image;
}
