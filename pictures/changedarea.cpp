#include "changedarea.h"

#include <QRect>

#include <cmath>
#include <cstring>

QRect ChangedArea::between(const uchar *before, const uchar *after, std::size_t bytesPerLine, const QRect &rows,
                           int bytesPerPixel)
{
    const std::size_t pixel = std::size_t(bytesPerPixel);
    const std::size_t used = std::size_t(rows.width()) * pixel;
    QRect changed;
    for (int y = 0; y < rows.height(); ++y) {
        const uchar *a = before + std::size_t(y) * bytesPerLine;
        const uchar *b = after + std::size_t(y) * bytesPerLine;
        if (std::memcmp(a, b, used) == 0)
            continue;
        int left = 0;
        while (std::memcmp(a + left * pixel, b + left * pixel, pixel) == 0)
            ++left;
        int right = rows.width() - 1;
        while (std::memcmp(a + right * pixel, b + right * pixel, pixel) == 0)
            --right;
        changed |= QRect(QPoint(rows.x() + left, rows.y() + y), QPoint(rows.x() + right, rows.y() + y));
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
