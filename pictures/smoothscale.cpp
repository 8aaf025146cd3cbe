#include "smoothscale.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTransform>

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

void SmoothScale::draw(QPainter &painter, const QImage &source, const QSize &part, double scale, const QRect &area,
                       Sampling sampling)
{
    if (source.isNull() || part.isEmpty() || part.width() > source.width() || part.height() > source.height()
        || area.isEmpty() || scale <= 0)
        return;
    // The device's pixels, counted from the device's own corner: the
    // painter's origin (a widget's place in its window) may fall between
    // them, and Qt rounds clips and fills there.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0)
        return;
    const double ratio = device.m11();
    const double pixels = scale * ratio;
    const QPointF origin(device.dx(), device.dy());
    const auto onDevice = [&device](const QRect &r) {
        const QPointF topLeft = device.map(QPointF(r.topLeft()));
        const QPointF end = device.map(QPointF(r.x() + r.width(), r.y() + r.height()));
        return QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                     QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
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
    // Each device pixel samples the bitmap at its centre, measured from the
    // painter's origin: the origin's whole pixels go in the composite's
    // source offset, its fraction in the transform.
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, step, step);
    transform.matrix[0][2] = pixman_double_to_fixed(-(origin.x() - whole.x()) / pixels);
    transform.matrix[1][2] = pixman_double_to_fixed(-(origin.y() - whole.y()) / pixels);
    pixman_image_set_transform(scaled.get(), &transform);
    pixman_image_set_filter(scaled.get(), sampling == Sampling::Blended ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                            nullptr, 0);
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
            pixman_image_composite32(PIXMAN_OP_SRC, scaled.get(), nullptr, into.get(), x - whole.x(), y - whole.y(), 0,
                                     0, 0, 0, size.width(), size.height());
            painter.drawImage(QPointF((x - origin.x()) / ratio, (y - origin.y()) / ratio), band,
                              QRect(QPoint(0, 0), size));
        }
}
