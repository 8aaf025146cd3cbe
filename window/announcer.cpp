#include "announcer.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleObject>
#endif

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement of its own. The notification is no
// control of the window: it sits outside the window's list of children, so
// the tree a listener walks stays as it was.
class NotificationAccessible : public QAccessibleObject {
public:
    explicit NotificationAccessible(Announcer *announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(announcer()->parent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? announcer()->text() : QString();
    }

private:
    Announcer *announcer() const { return static_cast<Announcer *>(object()); }
};

QAccessibleInterface *notificationFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("Announcer"))
        return new NotificationAccessible(static_cast<Announcer *>(object));
    return nullptr;
}
#endif

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Announcer"));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static const bool installed = (QAccessible::installFactory(notificationFor), true);
    Q_UNUSED(installed);
#endif
}

void Announcer::announce(const QString &text)
{
    lastText = text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Sent by the window: Qt sends an announcement only from an object with
    // an accessible interface, which the window always has.
    QAccessibleAnnouncementEvent announcement(parent(), text);
    QAccessible::updateAccessibility(&announcement);
#else
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

QString Announcer::openedCells(const std::vector<PuzzleCell> &cells)
{
    if (cells.empty())
        return {};
    const QString letter = QString::fromStdString(cells.front().letter);
    if (cells.size() == 1)
        return letter;
    QStringList numbers;
    for (const PuzzleCell &cell : cells)
        numbers << QString::number(cell.number);
    const QString last = numbers.takeLast();
    return QStringLiteral("%1, буквы %2 и %3").arg(letter, numbers.join(QStringLiteral(", ")), last);
}
