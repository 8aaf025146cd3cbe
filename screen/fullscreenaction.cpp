#include "fullscreenaction.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>

FullScreenAction::FullScreenAction(QWidget &window) : QAction(&window), window(window)
{
    QList<QKeySequence> keys{QKeySequence(Qt::Key_F11)};
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::FullScreen))
        if (!keys.contains(key))
            keys.append(key);
    setShortcuts(keys);
    setShortcutContext(Qt::WindowShortcut);
    // A key held down toggles once.
    setAutoRepeat(false);
    // The maximised state stays beside full screen, for the way back.
    connect(this, &QAction::triggered, this,
            [this] { this->window.setWindowState(this->window.windowState() ^ Qt::WindowFullScreen); });
    window.addAction(this);

    // Every key for the window reaches its QWindow first, whichever control
    // has the focus.
    window.winId();
    window.windowHandle()->installEventFilter(this);
}

bool FullScreenAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && window.isFullScreen())
        window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    return QAction::eventFilter(watched, event);
}
