/*
 * An event filter on the widget sees paint events before the widget does and lets them pass on.
 */
#include "paintcount.h"

#include <QPaintEvent>
#include <QWidget>

PaintCount::PaintCount(QWidget *widget)
    : QObject(widget)
{
    widget->installEventFilter(this);
}

bool PaintCount::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        ++paints;
        painted += static_cast<QPaintEvent *>(event)->region();
    }
    return false;
}
