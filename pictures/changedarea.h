#pragma once

#include <QtGlobal>

#include <cstddef>

class QRect;

// What a new picture changes on a control that shows the one before it, so
// that a step of the wheel repaints the sector that turned and nothing else.
namespace ChangedArea {

// The smallest rectangle of `rows` (in which y counts from the first row
// given) where before and after differ: two bitmaps' rows of bytesPerLine,
// bytesPerPixel a pixel. Empty where they are alike.
QRect between(const uchar *before, const uchar *after, std::size_t bytesPerLine, const QRect &rows,
              int bytesPerPixel);

// The control's points that change with the picture pixels `changed` when
// it is drawn at scale: with the neighbours that the smooth scale blends
// into each pixel, and a point more all round for where points and device
// pixels meet. Empty for empty.
QRect reach(const QRect &changed, qreal scale);

} // namespace ChangedArea
