#include "smoothscale.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include <pixman.h>

namespace {

// A band of this size stays in a core's cache between its scale and its copy
// to the screen.
constexpr int BandBytes = 64 * 1024;

struct ImageUnref {
    void operator()(pixman_image_t *image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

// Indexed8 bitmaps hold greys: index i is the grey i.
const pixman_indexed_t *greys()
{
    static const auto table = [] {
        auto indexed = std::make_unique<pixman_indexed_t>();
        indexed->color = 0;
        for (std::uint32_t i = 0; i < 256; ++i)
            indexed->rgba[i] = 0xff000000u | i * 0x010101u;
        return indexed;
    }();
    return table.get();
}

PixmanImage wrap(const QImage &source, const QSize &part)
{
    const bool grey = source.format() == QImage::Format_Indexed8;
    // pixman only reads a source; it takes a non-const pointer all the same.
    auto *bits = reinterpret_cast<std::uint32_t *>(const_cast<uchar *>(source.constBits()));
    PixmanImage image(pixman_image_create_bits(grey ? PIXMAN_g8 : PIXMAN_x8r8g8b8, part.width(), part.height(),
                                               bits, int(source.bytesPerLine())));
    if (image && grey)
        pixman_image_set_indexed(image.get(), greys());
    return image;
}

} // namespace

void SmoothScale::draw(QPainter &painter, const QImage &source, const QSize &part, double scale, const QRect &area)
{
    if (source.isNull() || part.isEmpty() || part.width() > source.width() || part.height() > source.height()
        || area.isEmpty() || scale <= 0)
        return;
    const double ratio = painter.device()->devicePixelRatioF();
    const double pixels = scale * ratio;
    // The device pixels of a rectangle of the painter's, its corners rounded
    // as QPainter rounds them when it fills the background beside it.
    const auto onDevice = [ratio](const QRect &r) {
        return QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                     QPoint(qRound((r.x() + r.width()) * ratio) - 1, qRound((r.y() + r.height()) * ratio) - 1));
    };
    // A device pixel past the bitmap's own edge repeats it.
    const QRect target = onDevice(area);
    if (target.isEmpty())
        return;

    const PixmanImage scaled = wrap(source, part);
    if (!scaled)
        return;
    // The step between samples, rounded rather than cut, so that it adds up
    // across a row to the nearest sample point it can.
    const auto step = pixman_fixed_t(std::lround(pixman_fixed_1 / pixels));
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, step, step);
    pixman_image_set_transform(scaled.get(), &transform);
    pixman_image_set_filter(scaled.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(scaled.get(), PIXMAN_REPEAT_PAD);

    // Bands of whole rows, cut into columns only on a screen wider than a
    // band holds; on the stack, so that a paint leaves nothing behind.
    std::array<std::uint32_t, BandBytes / 4> memory;
    const int columns = std::min(target.width(), int(memory.size()));
    const int rows = std::clamp(int(memory.size()) / columns, 1, target.height());
    QImage band(reinterpret_cast<uchar *>(memory.data()), columns, rows, columns * 4, QImage::Format_RGB32);
    band.setDevicePixelRatio(ratio);
    const PixmanImage into(pixman_image_create_bits(PIXMAN_x8r8g8b8, columns, rows, memory.data(), columns * 4));
    if (!into)
        return;
    for (int y = target.top(); y <= target.bottom(); y += rows)
        for (int x = target.left(); x <= target.right(); x += columns) {
            const QSize size(std::min(columns, target.right() + 1 - x), std::min(rows, target.bottom() + 1 - y));
            pixman_image_composite32(PIXMAN_OP_SRC, scaled.get(), nullptr, into.get(), x, y, 0, 0, 0, 0,
                                     size.width(), size.height());
            painter.drawImage(QPointF(x / ratio, y / ratio), band, QRect(QPoint(0, 0), size));
        }
}
