#pragma once

#include <QObject>

class QWidget;

// The keys that take a window to full screen and back: F11 and the
// platform's full-screen key toggle it, Escape leaves it. The keys go on to
// the window as before, so Escape still lets go of a button held down.
class FullScreenKeys : public QObject {
public:
    explicit FullScreenKeys(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window;
};
