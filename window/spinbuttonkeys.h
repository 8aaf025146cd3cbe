#pragma once

#include <QObject>

class QWidget;

// Keeps the spin button to Enter and Space, the keys that spin, and Escape,
// which lets go of a press held with Space. Qt's button would also press on
// other keys (Select); those, and every key the button leaves alone, go on
// to the window, where digits and letters open cells.
class SpinButtonKeys : public QObject {
public:
    // Watches button's keys and hands the others to window; owned by window.
    SpinButtonKeys(QWidget *button, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
};
