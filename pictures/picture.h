#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>

class QPainter;

// One picture as the picture control shows it: loaded from a file by
// PictureLoader, decoded once before it is drawn.
class Picture
{
public:
    // The most of a picture that is ever seen: the picture control's size,
    // which is the whole scene as designed.
    // A picture larger than that is cut off at its right and bottom edges,
    // and only its top-left ShownSize pixels are decoded.
    static constexpr QSize ShownSize {972, 721};

    virtual ~Picture();

    // The picture's size in pixels; empty when there is nothing to draw.
    virtual QSize size() const = 0;

    // The part of the picture that draw() paints, relative to its top-left
    // corner: the picture cut off at ShownSize.
    QRect shownRect() const { return QRect(QPoint(0, 0), size().boundedTo(ShownSize)); }

    // What shownRect() covers drawn at scale, from the top-left corner: it
    // ends on the last whole pixel it covers.
    QRect coveredRect(qreal scale) const;

    // Draws shownRect() with its top-left corner at topLeft in the painter's
    // coordinates, each of its pixels once, and nothing else. The first call
    // decodes the picture; it never throws.
    virtual void draw(QPainter &painter, QPoint topLeft) = 0;

    // As draw(), with the top-left corner at the painter's origin, each
    // picture pixel scale × scale of the painter's, and only where
    // coveredRect(scale) meets area: smooth where that is a fractional number
    // of the device's pixels, in whole blocks of them where it is whole.
    virtual void drawScaled(QPainter &painter, qreal scale, const QRect &area) = 0;

    // Decodes what draws show, once: the first draw does it where nothing
    // has before. It never throws.
    virtual void decode() = 0;

    // As decode(), into the bitmap of `shown` where it has one of the same
    // size and kind, which it takes: no more than that bitmap and a band of
    // rows are held at once. Gives the rectangle of shownRect() in which the
    // two differ; all of it where they could not be compared, or the decode
    // failed.
    virtual QRect decodeOver(Picture &shown) = 0;

    // Set once a draw has found that the picture cannot be decoded, with the
    // message to show ("JPEG error #<n>").
    virtual std::optional<std::string> drawError() const = 0;
};
