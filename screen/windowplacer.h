#pragma once

#include "openinggeometry.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QScreen;
class QWidget;

// Puts a window whose scene is designed at scale 1 on the screen that holds
// its designed place, at the scale and the place OpeningGeometry chooses, in
// the screen's own pixels. Qt draws the window at the desktop's scale; a smaller
// chosen scale makes the window smaller, and the scene is drawn inside it at
// its own scale. The choice is made before the window shows, from the frame
// as designed, and again at its first showing, from its real frame.
class WindowPlacer : public QObject {
public:
    // The frame as designed, 980 x 755 outside at scale 1; the window
    // manager's frame grows with the desktop's scale.
    static constexpr QMargins DesignedFrame{4, 30, 4, 4};

    WindowPlacer(QPoint designed, QSize scene);
    // A window with no designed place: centred on the primary screen's free
    // area, at the scale OpeningGeometry chooses.
    explicit WindowPlacer(QSize scene);

    // Before the window is shown: its size, its smallest size and its
    // frame's place; at its first showing, checks them against the frame.
    void place(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // frame in the screen's pixels.
    void choose(QMargins frame);
    void apply();
    // The logical place nearest pixels, the frame's top-left corner, that
    // keeps a frame of frameSize (both in the screen's pixels) on the free
    // area: rounded toward the inside where rounding to the nearest would
    // put a pixel of it off.
    QPoint toLogical(QPoint pixels, QSize frameSize) const;

    QPoint designed;
    bool centred = false;
    QSize scene;
    QScreen *screen = nullptr;
    double desktopScale = 1;
    OpeningGeometry chosen;
    QMargins frame; // the one chosen with
    QPointer<QWidget> window;
};
