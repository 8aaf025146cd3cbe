#pragma once

class QImage;
class QPainter;
class QRect;
class QSize;

// Draws a bitmap enlarged or reduced smooth, with pixman's bilinear filter:
// each screen pixel samples the bitmap at its centre, and pixels past the
// bitmap's edges repeat them. The scaled bitmap is made a band of rows at a
// time and each band drawn as it is made: no more than a band is ever held,
// and it is still in the cache when it is copied to the screen.
namespace SmoothScale {

// Blended: bilinear, for a fractional number of device pixels a bitmap
// pixel. Nearest: each device pixel the bitmap pixel it samples, for a whole
// number; unlike Qt's own scaled draw, a part comes out as in the whole.
enum class Sampling { Blended, Nearest };

// Draws the top-left `part` of source scaled by scale (each of its pixels
// scale × scale of the painter's, its top-left corner at the painter's
// origin), in area, on the paint device's own pixels. area lies within what
// the part covers at scale, up to the painter's last whole pixel it covers.
// source is RGB32, or Indexed8 in greys. The painter's transform is the
// device's pixel ratio and a move, as a widget's painter has it; its origin
// may fall between device pixels.
void draw(QPainter &painter, const QImage &source, const QSize &part, double scale, const QRect &area,
          Sampling sampling = Sampling::Blended);

} // namespace SmoothScale
