/*
 * Filters key presses on the native window to toggle full screen, or leave it on Escape.
 */
#include "fullscreenkeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>

FullScreenKeys::FullScreenKeys(QWidget &window) : QObject(&window), window(window)
{
    // Every key for the window reaches its QWindow first, whichever control
    // has the focus.
    window.winId();
    // winId() above forces the native window into being; without it windowHandle() could be null
    // here.
    window.windowHandle()->installEventFilter(this);
}

bool FullScreenKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool full = window.isFullScreen();
    if ((key->key() == Qt::Key_F11 && key->modifiers() == Qt::NoModifier) || key->matches(QKeySequence::FullScreen)) {
        if (!key->isAutoRepeat())
            window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
        // Consumed even when auto-repeated, so a held key toggles once and its repeats go no
        // further.
        return true;
    }
    if (key->key() == Qt::Key_Escape && full)
        window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    // Escape is passed on after leaving full screen.
    return QObject::eventFilter(watched, event);
}
