/*
 * Filters the button's key presses and releases ahead of the button itself, passing other events
 * through untouched.
 */
#include "spinbuttonkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

SpinButtonKeys::SpinButtonKeys(QWidget *button, QWidget *window) : QObject(window), window(window)
{
    button->installEventFilter(this);
}

bool SpinButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Not consumed: the button, or Qt's focus handling for Tab, deals with it.
        return false;
    default:
        QCoreApplication::sendEvent(window, event);
        // Consumed, so the button does not act on it too.
        return true;
    }
}
