#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the window's frame stands on a screen as it opens, and at what scale
// the window is drawn, all in the screen's own pixels. The window is drawn at the
// desktop's scale where its whole frame fits the screen's free area at that
// scale, elsewhere at the largest quarter step that fits, and never below 1.
// The frame stands at its designed place where it fits there, moves the least
// that puts it wholly on the area otherwise, and goes to the area's top-left
// corner where it cannot fit at all, so that the title bar stays in reach.
struct OpeningGeometry {
    static constexpr double ScaleStep = 0.25;

    double scale = 1;
    QPoint frameTopLeft;

    // client: the window's inside at scale 1; frame: the frame's margins in
    // the screen's pixels; available: the screen's free area.
    static OpeningGeometry choose(QSize client, QMargins frame, double desktopScale, const QRect &available, QPoint designed);
    // The same scale, for a window with no designed place: its frame in the
    // middle of the area, or at the area's top-left corner where it cannot fit.
    static OpeningGeometry centred(QSize client, QMargins frame, double desktopScale, const QRect &available);

    // The window's inside at a scale, rounded as Qt rounds it.
    static QSize scaled(QSize client, double scale);
};
