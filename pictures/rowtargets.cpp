#include "rowtargets.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RowTargets {

namespace {

// A row of the image to write into; the engine detached the image when it
// began, so its bits are not shared.
unsigned char *imageRow(const DirectTarget &target, int y)
{
    return const_cast<uchar *>(target.image->constScanLine(y));
}

// Copies picture rows [first, first + count), shownColumns wide, whose
// top-left corner lands at at in the image, within the target's area;
// rowAt(y) gives picture row y, skip(y) says it is already in place.
template <typename RowAt, typename Skip>
void copyRows(const DirectTarget &target, QPoint at, int first, int count, int shownColumns, RowAt rowAt, Skip skip)
{
    for (const QRect &rect : target.area & QRect(at + QPoint(0, first), QSize(shownColumns, count))) {
        const std::size_t bytes = std::size_t(rect.width()) * 4;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (!skip(y - at.y()))
                std::memcpy(imageRow(target, y) + std::size_t(rect.left()) * 4,
                            rowAt(y - at.y()) + std::size_t(rect.left() - at.x()) * 4, bytes);
    }
}

} // namespace

DirectTarget directTarget(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || toDevice.type() > QTransform::TxTranslate
        || toDevice.dx() != std::floor(toDevice.dx()) || toDevice.dy() != std::floor(toDevice.dy())
        || painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0)
        return {};
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0)
        return {};
    DirectTarget target;
    target.image = image;
    target.origin = QPoint(int(toDevice.dx()), int(toDevice.dy()));
    target.area = QRegion(image->rect());
    if (!engine->systemClip().isEmpty())
        target.area &= engine->systemClip();
    return target;
}

void paintRows(QPainter &painter, QPoint topLeft, const QImage &bitmap, int first, int count)
{
    const DirectTarget target = bitmap.format() == QImage::Format_RGB32 ? directTarget(painter) : DirectTarget {};
    if (!target.image) {
        painter.drawImage(topLeft + QPoint(0, first), bitmap, QRect(0, first, bitmap.width(), count));
        return;
    }
    copyRows(target, topLeft + target.origin, first, count, bitmap.width(),
             [&bitmap](int y) { return bitmap.constScanLine(y); }, [](int) { return false; });
}

void placeBitmapRows(void *context, int first, int count, unsigned char **rows) noexcept
{
    auto *bitmap = static_cast<BitmapRows *>(context);
    // Written through the bits: the image is not shared yet.
    auto *pixels = const_cast<unsigned char *>(bitmap->image->constBits());
    for (int i = 0; i < count; ++i)
        rows[i] = pixels + std::size_t(first + i) * std::size_t(bitmap->image->bytesPerLine());
}

void paintBitmapRows(void *context, int first, int count) noexcept
{
    auto *bitmap = static_cast<BitmapRows *>(context);
    if (bitmap->failed)
        return;
    try {
        paintRows(*bitmap->painter, bitmap->topLeft, *bitmap->image, first, count);
    } catch (...) {
        bitmap->failed = true;
    }
}

void placeDirectRows(void *context, int first, int count, unsigned char **rows) noexcept
{
    auto *direct = static_cast<DirectRows *>(context);
    direct->bandFirst = first;
    std::fill_n(direct->inPlace, int(Band), false);
    const QRect band(direct->at + QPoint(0, first), QSize(direct->columns, count));
    // A picture wider than it is shown has libjpeg write a column past the
    // shown part, which is not the picture's to paint: it never goes in place.
    if (!direct->failed && direct->columns == direct->shownColumns) {
        try {
            for (const QRect &rect : direct->target->area & band)
                if (rect.left() == band.left() && rect.right() == band.right())
                    for (int y = rect.top(); y <= rect.bottom(); ++y)
                        direct->inPlace[y - band.top()] = true;
        } catch (...) {
            // From here on every row goes to the spare band, and none is copied.
            std::fill_n(direct->inPlace, int(Band), false);
            direct->failed = true;
        }
    }
    for (int i = 0; i < count; ++i)
        rows[i] = direct->inPlace[i] ? imageRow(*direct->target, band.top() + i) + std::size_t(band.left()) * 4
                                     : direct->spare + std::size_t(i) * direct->rowBytes;
}

void copyDirectRows(void *context, int first, int count) noexcept
{
    auto *direct = static_cast<DirectRows *>(context);
    if (direct->failed)
        return;
    try {
        copyRows(
            *direct->target, direct->at, first, count, direct->shownColumns,
            [direct](int y) { return direct->spare + std::size_t(y - direct->bandFirst) * direct->rowBytes; },
            [direct](int y) { return direct->inPlace[y - direct->bandFirst]; });
    } catch (...) {
        direct->failed = true;
    }
}

} // namespace RowTargets
