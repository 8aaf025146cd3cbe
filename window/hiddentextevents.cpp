#include "hiddentextevents.h"

#include <QLineEdit>

namespace {

bool showsDots(QObject *object)
{
    const auto *line = qobject_cast<QLineEdit *>(object);
    return line && line->echoMode() != QLineEdit::Normal;
}

QString stars(const QString &text)
{
    return QString(text.size(), QLatin1Char('*'));
}

} // namespace

// One handler for all that live at once: the first installs it, the last
// puts back the one it stood in front of, in whatever order they go.
HiddenTextEvents::HiddenTextEvents()
{
    if (living++ == 0)
        next = QAccessible::installUpdateHandler(&HiddenTextEvents::handle);
}

HiddenTextEvents::~HiddenTextEvents()
{
    if (--living == 0)
        QAccessible::installUpdateHandler(next);
}

void HiddenTextEvents::pass(QAccessibleEvent *event)
{
    if (next) {
        next(event);
        return;
    }
    // No handler before this one: the platform's bridge, reached with this
    // one stepped aside for the call.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&HiddenTextEvents::handle);
}

void HiddenTextEvents::handle(QAccessibleEvent *event)
{
    if (!showsDots(event->object())) {
        pass(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent masked(event->object(), inserted->changePosition(), stars(inserted->textInserted()));
        pass(&masked);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent masked(event->object(), removed->changePosition(), stars(removed->textRemoved()));
        pass(&masked);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        QAccessibleTextUpdateEvent masked(event->object(), updated->changePosition(), stars(updated->textRemoved()),
                                          stars(updated->textInserted()));
        pass(&masked);
        return;
    }
    default:
        pass(event);
    }
}
