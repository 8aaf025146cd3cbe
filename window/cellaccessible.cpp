/*
 * Offers the press action on a letter cell and passes it to the form's pressCell, ignoring other
 * action names.
 */
#include "cellaccessible.h"

#include "unit1.h"

#include <QLabel>

CellAccessible::CellAccessible(QLabel *cell, TForm1 *form, int n)
    : QAccessibleWidget(cell, QAccessible::StaticText), form(form), n(n)
{
}

QStringList CellAccessible::actionNames() const
{
    return {pressAction()};
}

void CellAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        form->pressCell(n);
}

QStringList CellAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName != pressAction())
        return {};
    // Cell 3 gives "3" and cell 10 gives "0", the key that opens the tenth cell.
    return {QString::number(n % 10)};
}
