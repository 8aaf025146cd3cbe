#include "changedarea.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cmath>
#include <cstring>

QRect ChangedArea::pixelsBetween(const QImage &before, const QImage &after, const QSize &shown)
{
    const QRect all(QPoint(0, 0), shown);
    if (before.isNull() || after.isNull() || before.format() != after.format() || before.width() < shown.width()
        || before.height() < shown.height() || after.width() < shown.width() || after.height() < shown.height())
        return all;
    const int bytes = after.depth() / 8;
    const std::size_t rowBytes = std::size_t(shown.width()) * std::size_t(bytes);
    QRect changed;
    for (int y = 0; y < shown.height(); ++y) {
        const uchar *a = before.constScanLine(y);
        const uchar *b = after.constScanLine(y);
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        int left = 0;
        while (std::memcmp(a + left * bytes, b + left * bytes, std::size_t(bytes)) == 0)
            ++left;
        int right = shown.width() - 1;
        while (std::memcmp(a + right * bytes, b + right * bytes, std::size_t(bytes)) == 0)
            --right;
        changed |= QRect(QPoint(left, y), QPoint(right, y));
    }
    return changed;
}

QRect ChangedArea::reach(const QRect &changed, qreal scale)
{
    if (changed.isEmpty())
        return {};
    // Bilinear sampling blends each device pixel from the two picture pixels
    // nearest its centre in each direction.
    const QRect blended = changed.adjusted(-1, -1, 1, 1);
    const auto first = [scale](int pixel) { return int(std::floor(pixel * scale)) - 1; };
    const auto last = [scale](int pixel) { return int(std::ceil((pixel + 1) * scale)); };
    return QRect(QPoint(first(blended.left()), first(blended.top())),
                 QPoint(last(blended.right()), last(blended.bottom())));
}
