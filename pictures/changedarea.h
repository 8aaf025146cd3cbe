#pragma once

#include <QtGlobal>

#include <cstddef>

class QRect;

// What a new picture changes on a control that shows the one before it, so
// that a step of the wheel repaints the sector that turned and nothing else.
namespace ChangedArea {

// Writes the rows `after` over the rows `before`, the pixels where they
// differ only: two bitmaps' rows of bytesPerLine, bytesPerPixel a pixel,
// rows.width() pixels of each. Gives the smallest rectangle of `rows` (in
// which y counts from the first row given) where they differed; empty where
// they were alike.
QRect overwrite(uchar *before, const uchar *after, std::size_t bytesPerLine, const QRect &rows, int bytesPerPixel);

// The control's points that change with the picture pixels `changed` when
// it is drawn at scale: with the neighbours that the smooth scale blends
// into each pixel, and a point more all round for where points and device
// pixels meet. Empty for empty.
QRect reach(const QRect &changed, qreal scale);

} // namespace ChangedArea
