#pragma once

#include <QPoint>
#include <QSize>

#include <optional>
#include <string>

class QPainter;

// One picture as the picture control shows it: loaded from a file by
// PictureLoader, decoded when first drawn.
class Picture
{
public:
    virtual ~Picture();

    // The picture's size in pixels; empty when there is nothing to draw.
    virtual QSize size() const = 0;

    // Draws the bitmap unscaled with its top-left corner at topLeft. The first
    // call decodes the picture; it never throws.
    virtual void draw(QPainter &painter, QPoint topLeft) = 0;

    // Set once a draw has found that the picture cannot be decoded, with the
    // message to show ("JPEG error #<n>").
    virtual std::optional<std::string> drawError() const = 0;
};
