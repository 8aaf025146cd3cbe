#pragma once

#include "decodetarget.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstddef>

class QPainter;

// The places a decode writes its rows to (see DecodeTarget): in place in a
// window's pixels, through a band of spare rows, or into a bitmap that the
// picture keeps.
namespace RowTargets {

// An image of 32-bit pixels that a painter paints into unscaled (a window's
// backing store): rows can be written into it directly, within the region
// the painter may paint. QPainter would copy the same pixels, but hands large
// copies to a pool of threads, and waking them costs more than the copy.
struct DirectTarget {
    QImage *image = nullptr; // null: the painter must draw for itself
    QPoint origin;           // where the painter's (0, 0) is in the image
    QRegion area;            // in the image's pixels
};

// May throw std::bad_alloc when the region cannot be made.
DirectTarget directTarget(QPainter &painter);

// Paints rows [first, first + count) of an opaque bitmap with its top-left
// corner at topLeft. May throw std::bad_alloc.
void paintRows(QPainter &painter, QPoint topLeft, const QImage &bitmap, int first, int count);

// A decode into a bitmap that the picture keeps, each band painted as it is
// decoded; should painting fail, the decode goes on into the bitmap, and the
// next paint shows it.
struct BitmapRows {
    QPainter *painter;
    QPoint topLeft;
    QImage *image;
    bool failed;
};
void placeBitmapRows(void *context, int first, int count, unsigned char **rows) noexcept;
void paintBitmapRows(void *context, int first, int count) noexcept;

// A decode straight into the painter's image, keeping no bitmap: a row that
// the area holds whole, as wide as libjpeg writes it, is written in place;
// any other goes to a band of spare rows and is copied from there, within
// the area, as soon as its band is done.
struct DirectRows {
    const DirectTarget *target;
    QPoint at;            // where the picture's top-left corner lands in the image
    int columns;          // as libjpeg writes them
    int shownColumns;
    unsigned char *spare; // Band rows of rowBytes
    std::size_t rowBytes;
    int bandFirst;
    bool inPlace[Band];
    bool failed;
};
void placeDirectRows(void *context, int first, int count, unsigned char **rows) noexcept;
void copyDirectRows(void *context, int first, int count) noexcept;

} // namespace RowTargets
