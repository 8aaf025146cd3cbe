#include "accessibleroles.h"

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
    if (!widget || !qobject_cast<TForm1 *>(widget->parentWidget()))
        return nullptr;
    if (className == QLatin1String("PictureControl"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("QLabel") && widget->objectName() == QLatin1String("Label1"))
        return new StatusLineAccessible(static_cast<QLabel *>(widget));
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = (QAccessible::installFactory(gameControl), true);
    Q_UNUSED(installed);
}
