/*
 * Picks the scale a window opens at and the place of its frame. choose() settles the scale first,
 * by testing the whole frame against the free area, then clamps the place; centred() runs choose()
 * twice, once for the scale and once for the middle place that scale gives.
 */
#include "openinggeometry.h"

#include <algorithm>
#include <cmath>

namespace {

bool fitsOn(QSize frame, const QRect &available)
{
    return frame.width() <= available.width() && frame.height() <= available.height();
}

} // namespace

QSize OpeningGeometry::scaled(QSize client, double scale)
{
    return client * scale;
}

OpeningGeometry OpeningGeometry::choose(QSize client, QMargins frame, double desktopScale, const QRect &available, QPoint designed)
{
    auto frameAt = [&](double scale) { return scaled(client, scale).grownBy(frame); };

    double scale = desktopScale;
    if (!fitsOn(frameAt(scale), available)) {
        scale = 1;
        // With a desktop scale of 1.5 and a height of 1080, 721 rows need 1103 with the test
        // frame, so 1.25, at 922, is taken.
        for (double step = std::floor(desktopScale / ScaleStep) * ScaleStep; step > 1; step -= ScaleStep)
            if (step < desktopScale && fitsOn(frameAt(step), available)) {
                scale = step;
                break;
            }
    }

    const QSize size = frameAt(scale);
    if (!fitsOn(size, available))
        return {scale, available.topLeft()};
    // right() is left + width - 1, hence the + 1. The return above keeps clamp's bounds in order.
    const int left = std::clamp(designed.x(), available.left(), available.right() + 1 - size.width());
    const int top = std::clamp(designed.y(), available.top(), available.bottom() + 1 - size.height());
    return {scale, QPoint(left, top)};
}

OpeningGeometry OpeningGeometry::centred(QSize client, QMargins frame, double desktopScale, const QRect &available)
{
    // The scale does not hang on the place.
    const double scale = choose(client, frame, desktopScale, available, available.topLeft()).scale;
    const QSize size = scaled(client, scale).grownBy(frame);
    const QPoint middle = available.topLeft()
        + QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
    return choose(client, frame, desktopScale, available, middle);
}
