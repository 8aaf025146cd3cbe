#include "windowplacement.h"

#include "frameextents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

namespace {

// The screen whose pixels hold the point, else the primary one.
QScreen *screenHolding(QPoint point)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->handle() && screen->handle()->geometry().contains(point))
            return screen;
    return QGuiApplication::primaryScreen();
}

QRect availablePixels(QScreen *screen)
{
    return screen->handle() ? screen->handle()->availableGeometry() : screen->availableGeometry();
}

} // namespace

WindowPlacement::WindowPlacement(QPoint designed, QSize client)
    : designed(designed), client(client), screen(screenHolding(designed))
{
    if (!screen)
        return;
    desktopScale = screen->devicePixelRatio();
    choose(QHighDpi::scale(DesignedFrame, desktopScale));
}

void WindowPlacement::choose(QMargins frame)
{
    fit = ScreenFit::choose(client, frame, desktopScale, availablePixels(screen), designed);
    applyScale(fit.scale);
}

void WindowPlacement::applyScale(double scale)
{
    if (qFuzzyCompare(screen->devicePixelRatio(), scale))
        return;
    // Qt multiplies a screen's own factor, which replaces the desktop's, by
    // the factor of QT_SCALE_FACTOR: a known own factor tells that one.
    QHighDpiScaling::setScreenFactor(screen, 2);
    const double global = screen->devicePixelRatio() / 2;
    QHighDpiScaling::setScreenFactor(screen, scale / global);
}

void WindowPlacement::place(QWidget &target)
{
    window = &target;
    if (!screen)
        return;
    target.winId();
    // Not shown yet, the window may still change its scale unseen.
    if (const std::optional<QMargins> frame = frameExtents.ask(*target.windowHandle(), FramePatience))
        choose(*frame);
    target.windowHandle()->installEventFilter(this);
    moveFrame();
}

// The window's place counts its frame, as TForm1 moves it: the platform
// window's top-left corner asks for the frame's, framed or not yet.
void WindowPlacement::moveFrame()
{
    QPlatformWindow *native = window->windowHandle()->handle();
    if (!native)
        return;
    const QRect placed(fit.frameTopLeft, ScreenFit::scaled(client, fit.scale));
    // Before it shows, the widget's logical place must agree with the
    // screen's pixels, lest Qt move the window back when it shows it.
    if (!window->isVisible())
        window->move(QHighDpi::fromNativePixels(placed.topLeft(), screen));
    if (native->geometry() != placed)
        native->setGeometry(placed);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && window && watched == window->windowHandle()
        && window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        const QPlatformWindow *native = window->windowHandle()->handle();
        const QMargins frame = native ? native->frameMargins() : QMargins();
        const ScreenFit before = fit;
        choose(frame);
        if (!qFuzzyCompare(before.scale, fit.scale) || before.frameTopLeft != fit.frameTopLeft)
            moveFrame();
    }
    return QObject::eventFilter(watched, event);
}
