#include "scenescaler.h"

#include <QEvent>
#include <QWidget>

SceneScaler::SceneScaler(QWidget &window, QSize designed, LayOut layOut)
    : QObject(&window), window(window), designed(designed), layOut(std::move(layOut))
{
    window.installEventFilter(this);
    fit();
}

void SceneScaler::fit()
{
    if (!window.size().isEmpty())
        layOut(SceneFit::within(window.size(), designed));
}

bool SceneScaler::eventFilter(QObject *watched, QEvent *event)
{
    // Before the window's own handlers: its children stand in place for them.
    if (watched == &window && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}
