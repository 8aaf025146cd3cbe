#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace JpegFixtures;

namespace {

const QColor Background(212, 208, 200);

struct Shot {
    QImage expected; // libjpeg's pixels of the picture
    QImage image;    // the control as painted
};

Shot paintAtScale(qreal scale, QSize size = {64, 48})
{
    const QByteArray data = encode(pattern(size.width(), size.height()));
    PictureControl control;
    control.resize(200, 150);
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, Background);
    control.setPalette(palette);
    control.setPicture(std::make_unique<JpegPicture>(data));
    control.setScale(scale);
    return {reference(data), control.grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// Pixels outside `covered` that are not the background.
int backgroundMismatches(const QImage &image, QSize covered)
{
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x >= covered.width() || y >= covered.height()) && image.pixel(x, y) != Background.rgb())
                ++wrong;
    return wrong;
}

int channel(QRgb pixel, int c)
{
    return c == 0 ? qRed(pixel) : c == 1 ? qGreen(pixel) : qBlue(pixel);
}

} // namespace

// At scale 1 each picture pixel is one of the control's; at a whole scale a
// block of them; the background only where the picture does not reach.
TEST(PictureControlScale, WholeScalesPaintWholeBlocks)
{
    for (const int scale : {1, 2, 3}) {
        const Shot shot = paintAtScale(scale);
        const QSize covered = shot.expected.size() * scale;
        int wrong = 0;
        for (int y = 0; y < std::min(covered.height(), shot.image.height()); ++y)
            for (int x = 0; x < std::min(covered.width(), shot.image.width()); ++x)
                if (shot.image.pixel(x, y) != shot.expected.pixel(x / scale, y / scale) && wrong++ == 0)
                    ADD_FAILURE() << "scale " << scale << ": first wrong pixel at " << x << "," << y;
        EXPECT_EQ(wrong, 0) << "scale " << scale;
        EXPECT_EQ(backgroundMismatches(shot.image, covered), 0) << "scale " << scale;
    }
}

// At scale 1.5 the picture is drawn smooth: each pixel lies between the
// picture pixels around the point it samples, and most are blends of them.
// Its edges end on the last whole pixel they cover: 65 × 47 covers 97 × 70.
TEST(PictureControlScale, FractionalScaleIsSmooth)
{
    const qreal scale = 1.5;
    const Shot shot = paintAtScale(scale, {65, 47});
    const QImage &source = shot.expected;
    const QSize covered(97, 70);
    int outside = 0;
    int blended = 0;
    for (int y = 0; y < covered.height(); ++y)
        for (int x = 0; x < covered.width(); ++x) {
            const qreal sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, qreal(source.width() - 1));
            const qreal sy = std::clamp((y + 0.5) / scale - 0.5, 0.0, qreal(source.height() - 1));
            const int x0 = int(std::floor(sx));
            const int y0 = int(std::floor(sy));
            const int x1 = std::min(x0 + 1, source.width() - 1);
            const int y1 = std::min(y0 + 1, source.height() - 1);
            const QRgb around[] = {source.pixel(x0, y0), source.pixel(x1, y0), source.pixel(x0, y1), source.pixel(x1, y1)};
            const QRgb painted = shot.image.pixel(x, y);
            bool between = true;
            for (int c = 0; c < 3; ++c) {
                int low = 255;
                int high = 0;
                for (const QRgb p : around) {
                    low = std::min(low, channel(p, c));
                    high = std::max(high, channel(p, c));
                }
                between = between && channel(painted, c) >= low - 2 && channel(painted, c) <= high + 2;
            }
            // Not one of them, as a pixel drawn unsmoothed would be.
            const bool blend = std::all_of(std::begin(around), std::end(around), [painted](QRgb p) {
                return std::abs(qRed(p) - qRed(painted)) + std::abs(qGreen(p) - qGreen(painted))
                    + std::abs(qBlue(p) - qBlue(painted)) > 3;
            });
            if (!between && outside++ == 0)
                ADD_FAILURE() << "first pixel outside its neighbours at " << x << "," << y;
            blended += blend ? 1 : 0;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(blended, covered.width() * covered.height() / 2);
    EXPECT_EQ(backgroundMismatches(shot.image, covered), 0);
}
