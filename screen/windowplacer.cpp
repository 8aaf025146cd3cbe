#include "windowplacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// A screen keeps its top-left corner in its own pixels; past it, Qt counts
// logical pixels of the screen's scale.
QRect inScreenPixels(const QRect &logical, const QScreen &screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const double scale = screen.devicePixelRatio();
    const QPoint topLeft = origin + (logical.topLeft() - origin) * scale;
    return QRect(topLeft, (QSizeF(logical.size()) * scale).toSize());
}

// The screen whose pixels hold the point, else the primary one.
QScreen *screenHolding(QPoint point)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (inScreenPixels(screen->geometry(), *screen).contains(point))
            return screen;
    return QGuiApplication::primaryScreen();
}

QMargins scaled(const QMargins &margins, double scale)
{
    return QMargins(qRound(margins.left() * scale), qRound(margins.top() * scale), qRound(margins.right() * scale),
                    qRound(margins.bottom() * scale));
}

} // namespace

WindowPlacer::WindowPlacer(QPoint designed, QSize scene)
    : designed(designed), scene(scene), screen(screenHolding(designed))
{
    if (!screen)
        return;
    desktopScale = screen->devicePixelRatio();
    choose(scaled(DesignedFrame, desktopScale));
}

WindowPlacer::WindowPlacer(QSize scene) : centred(true), scene(scene), screen(QGuiApplication::primaryScreen())
{
    if (!screen)
        return;
    desktopScale = screen->devicePixelRatio();
    choose(scaled(DesignedFrame, desktopScale));
}

void WindowPlacer::choose(QMargins frame)
{
    this->frame = frame;
    const QRect available = inScreenPixels(screen->availableGeometry(), *screen);
    chosen = centred ? OpeningGeometry::centred(scene, frame, desktopScale, available)
                     : OpeningGeometry::choose(scene, frame, desktopScale, available, designed);
}

QPoint WindowPlacer::toLogical(QPoint pixels, QSize frameSize) const
{
    const QPoint origin = screen->geometry().topLeft();
    const QRect available = inScreenPixels(screen->availableGeometry(), *screen);
    const auto along = [this](int at, int from, int size, int low, int end) {
        const double exact = (at - from) / desktopScale;
        const int nearest = qRound(exact);
        const int other = nearest > exact ? nearest - 1 : nearest + 1;
        const auto fits = [&](int logical) {
            const int start = from + qRound(logical * desktopScale);
            return start >= low && start + size <= end;
        };
        return fits(nearest) || !fits(other) ? nearest : other;
    };
    return origin
        + QPoint(along(pixels.x(), origin.x(), frameSize.width(), available.left(), available.right() + 1),
                 along(pixels.y(), origin.y(), frameSize.height(), available.top(), available.bottom() + 1));
}

void WindowPlacer::apply()
{
    // The window's inside at the chosen scale, in Qt's logical pixels.
    const QSize inside = (QSizeF(OpeningGeometry::scaled(scene, chosen.scale)) / desktopScale).toSize();
    window->setMinimumSize(inside);
    window->resize(inside);
    // A top-level widget's place is its frame's; Qt rounds its size and its
    // place to logical pixels, and the frame must stay on the screen.
    const QSize frameSize = (QSizeF(inside) * desktopScale).toSize().grownBy(frame);
    window->move(toLogical(chosen.frameTopLeft, frameSize));
}

void WindowPlacer::place(QWidget &target)
{
    window = &target;
    if (!screen)
        return;
    apply();
    target.winId();
    target.windowHandle()->installEventFilter(this);
}

bool WindowPlacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && window && watched == window->windowHandle()
        && window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // A window the desktop opened full screen or maximised keeps the size it was given.
        if (window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
            return QObject::eventFilter(watched, event);
        const OpeningGeometry before = chosen;
        choose(scaled(window->windowHandle()->frameMargins(), desktopScale));
        if (before.scale != chosen.scale || before.frameTopLeft != chosen.frameTopLeft)
            apply();
    }
    return QObject::eventFilter(watched, event);
}
