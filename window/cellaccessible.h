#pragma once

#include <QAccessibleWidget>

class QLabel;
class TForm1;

// A letter cell as a screen reader sees it: text that it can press. The
// press opens the cell as a click on it does, and names the digit key that
// opens it too.
class CellAccessible : public QAccessibleWidget {
public:
    // cell is cell n of form's row.
    CellAccessible(QLabel *cell, TForm1 *form, int n);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    TForm1 *form;
    int n;
};
