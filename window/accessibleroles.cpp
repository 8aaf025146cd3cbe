#include "accessibleroles.h"

#include "cellaccessible.h"
#include "unit1.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *gameControl(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    auto *form = widget ? qobject_cast<TForm1 *>(widget->parentWidget()) : nullptr;
    if (!form)
        return nullptr;
    if (className == QLatin1String("PictureControl"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("QLabel") && widget->objectName() == QLatin1String("Label1"))
        return new StatusLineAccessible(static_cast<QLabel *>(widget));
    if (className == QLatin1String("QLabel")) {
        // Cell n is Label<n+1>; the name is there before anything asks.
        const QString name = widget->objectName();
        bool numbered = false;
        const int n = name.startsWith(QLatin1String("Label")) ? name.mid(5).toInt(&numbered) - 1 : 0;
        if (numbered && n >= 1 && n <= TForm1::MaxCells)
            return new CellAccessible(static_cast<QLabel *>(widget), form, n);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = (QAccessible::installFactory(gameControl), true);
    Q_UNUSED(installed);
}
