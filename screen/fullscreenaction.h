#pragma once

#include <QAction>

class QWidget;

// Full screen as the window's action: F11 and the platform's full-screen
// key toggle it, back to the state it came from, normal or maximised.
// Escape leaves it too, seen on its way to the window and not taken from
// it, so that Escape still lets go of a button held down.
class FullScreenAction : public QAction {
public:
    // Added to window, whose shortcut it is while the window is active.
    explicit FullScreenAction(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window;
};
