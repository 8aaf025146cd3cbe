#pragma once

#include "scenefit.h"

#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

// Keeps a window's scene at the largest scale that fits the window's inside,
// centred: at every change of the window's size, layOut gets the new fit.
class SceneScaler : public QObject {
public:
    using LayOut = std::function<void(const SceneFit &)>;

    // Lays the scene out for the window's size at once, then at each resize.
    SceneScaler(QWidget &window, QSize designed, LayOut layOut);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget &window;
    QSize designed;
    LayOut layOut;
};
