/*
 * Fits a scene into an area by its tighter side and centres the rounded result.
 */
#include "sceneletterbox.h"

#include <algorithm>
#include <cmath>

SceneLetterbox SceneLetterbox::within(QSize area, QSize designed)
{
    // 800x600 in 1000x600: min(1.25, 1) is 1, origin (100, 0).
    const double scale = std::min(double(area.width()) / designed.width(), double(area.height()) / designed.height());
    const QSize drawn(int(std::lround(designed.width() * scale)), int(std::lround(designed.height() * scale)));
    return {scale, QPoint((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2)};
}
