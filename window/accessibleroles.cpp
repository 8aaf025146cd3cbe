/*
 * Registers one factory with Qt that chooses the accessible interface for direct children of a
 * TForm1. The factory tells them apart by class name, then by which member of the form they are,
 * and a null answer leaves the object to Qt's other factories. The status line's name is read from
 * the label at each query, so no copy has to be kept up to date.
 */
#include "accessibleroles.h"

#include "cellaccessible.h"
#include "unit1.h"

#include <QAccessibleWidget>
#include <QLabel>

#include <algorithm>

namespace {

class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget itself wins over the label's text.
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
    if (className == QLatin1String("QLabel") && widget == form->Label1)
        return new StatusLineAccessible(static_cast<QLabel *>(widget));
    if (className == QLatin1String("QLabel")) {
        const auto found = std::find(form->cells.begin(), form->cells.end(), widget);
        // Cells are numbered from 1: a label found at index 2 is cell 3.
        if (found != form->cells.end())
            return new CellAccessible(static_cast<QLabel *>(widget), form, int(found - form->cells.begin()) + 1);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = (QAccessible::installFactory(gameControl), true);
    Q_UNUSED(installed);
}
