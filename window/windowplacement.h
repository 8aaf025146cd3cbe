#pragma once

#include "frameextents.h"
#include "screenfit.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <chrono>

class QScreen;
class QWidget;

// Puts the game window on the screen that holds its designed place, at the
// scale and the place ScreenFit chooses. The scale is chosen before the window
// exists, from the frame as designed; before the window shows, from the frame
// the window manager says it will give; and when the window first shows,
// from its real frame, the window drawn and placed again should that change
// the choice.
//
// Qt takes the desktop's scale when the application starts and has no public
// way to change it for one screen, so the scale is set through Qt's private
// QHighDpiScaling. Positions are set in the screen's pixels through the
// platform window, as whole logical pixels cannot reach every screen pixel at
// a fractional scale.
class WindowPlacement : public QObject {
public:
    // The frame as designed, 980 x 755 outside at scale 1; the window
    // manager's frame grows with the desktop's scale.
    static constexpr QMargins DesignedFrame{4, 30, 4, 4};

    // Before the window exists: draws the screen at the scale a window whose
    // inside is client at scale 1 fits at.
    WindowPlacement(QPoint designed, QSize client);

    // Before the window is shown: puts its frame's top-left corner in place;
    // at its first showing, checks the choice against the real frame.
    void place(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How long the window manager may take to tell the frame it will give.
    static constexpr std::chrono::milliseconds FramePatience{200};

    void choose(QMargins frame);
    void applyScale(double scale);
    void moveFrame();

    FrameExtents frameExtents;
    QPoint designed;
    QSize client;
    QScreen *screen = nullptr;
    double desktopScale = 1;
    ScreenFit fit;
    QPointer<QWidget> window;
};
