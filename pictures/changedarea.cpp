#include "changedarea.h"

#include <QRect>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Eight bytes at a time where they are alike: a row's changed span starts
// hundreds of pixels in.
using Word = std::uint64_t;

Word word(const uchar *at)
{
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// The first byte of n where a and b differ; n where none does.
std::size_t firstDifference(const uchar *a, const uchar *b, std::size_t n)
{
    std::size_t i = 0;
    while (i + sizeof(Word) <= n && word(a + i) == word(b + i))
        i += sizeof(Word);
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The last byte of n where a and b differ; one of them does.
std::size_t lastDifference(const uchar *a, const uchar *b, std::size_t n)
{
    std::size_t end = n;
    while (end >= sizeof(Word) && word(a + end - sizeof(Word)) == word(b + end - sizeof(Word)))
        end -= sizeof(Word);
    while (a[end - 1] == b[end - 1])
        --end;
    return end - 1;
}

} // namespace

QRect ChangedArea::overwrite(uchar *before, const uchar *after, std::size_t bytesPerLine, const QRect &rows,
                             int bytesPerPixel)
{
    const std::size_t pixel = std::size_t(bytesPerPixel);
    const std::size_t used = std::size_t(rows.width()) * pixel;
    QRect changed;
    for (int y = 0; y < rows.height(); ++y) {
        uchar *a = before + std::size_t(y) * bytesPerLine;
        const uchar *b = after + std::size_t(y) * bytesPerLine;
        if (std::memcmp(a, b, used) == 0)
            continue;
        const std::size_t left = firstDifference(a, b, used) / pixel;
        const std::size_t right = lastDifference(a, b, used) / pixel;
        std::memcpy(a + left * pixel, b + left * pixel, (right + 1 - left) * pixel);
        changed |= QRect(QPoint(rows.x() + int(left), rows.y() + y), QPoint(rows.x() + int(right), rows.y() + y));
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
