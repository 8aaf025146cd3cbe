#pragma once

#include <QtGlobal>

class QImage;
class QRect;
class QSize;

// What a new picture changes on a control that shows the one before it, so
// that a step of the wheel repaints the sector that turned and nothing else.
namespace ChangedArea {

// The smallest rectangle of the top-left `shown` pixels in which the two
// bitmaps differ; empty where they are alike there. All of `shown` where
// they cannot be compared (either null or smaller, formats apart).
QRect pixelsBetween(const QImage &before, const QImage &after, const QSize &shown);

// The control's points that change with the picture pixels `changed` when
// it is drawn at scale: with the neighbours that the smooth scale blends
// into each pixel, and a point more all round for where points and device
// pixels meet. Empty for empty.
QRect reach(const QRect &changed, qreal scale);

} // namespace ChangedArea
