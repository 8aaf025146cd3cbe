#include "announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QStringList>
#include <QWidget>

namespace {

// The notification is no control of the window: it sits outside the
// window's list of children, so the tree a listener walks stays as it was.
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

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Announcer"));
    static const bool installed = (QAccessible::installFactory(notificationFor), true);
    Q_UNUSED(installed);
}

void Announcer::announce(const QString &text)
{
    text_ = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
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
