#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"
#include "smoothscale.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The painted pixels in `covered` that do not lie between the picture pixels
// around the point they sample (at their centre, over `pixels` device pixels
// a picture pixel), and how many are blends of them rather than one of them,
// as a pixel drawn unsmoothed would be.
struct Smoothness {
    int outside = 0;
    int blended = 0;
};

Smoothness smoothness(const QImage &painted, const QImage &source, qreal pixels, QRect covered)
{
    Smoothness found;
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x) {
            // Where it samples, give or take the rounding of a fixed-point
            // step added up across the row.
            const qreal sx = std::clamp((x + 0.5) / pixels - 0.5, 0.0, qreal(source.width() - 1));
            const qreal sy = std::clamp((y + 0.5) / pixels - 0.5, 0.0, qreal(source.height() - 1));
            const qreal slack = 1.0 / 32;
            const int x0 = std::max(0, int(std::floor(sx - slack)));
            const int y0 = std::max(0, int(std::floor(sy - slack)));
            const int x1 = std::min(int(std::floor(sx + slack)) + 1, source.width() - 1);
            const int y1 = std::min(int(std::floor(sy + slack)) + 1, source.height() - 1);
            std::vector<QRgb> around;
            for (int ay = y0; ay <= y1; ++ay)
                for (int ax = x0; ax <= x1; ++ax)
                    around.push_back(source.pixel(ax, ay));
            const QRgb pixel = painted.pixel(x, y);
            bool between = true;
            for (int c = 0; c < 3; ++c) {
                int low = 255;
                int high = 0;
                for (const QRgb p : around) {
                    low = std::min(low, channel(p, c));
                    high = std::max(high, channel(p, c));
                }
                between = between && channel(pixel, c) >= low - 2 && channel(pixel, c) <= high + 2;
            }
            const bool blend = std::all_of(around.begin(), around.end(), [pixel](QRgb p) {
                return std::abs(qRed(p) - qRed(pixel)) + std::abs(qGreen(p) - qGreen(pixel))
                    + std::abs(qBlue(p) - qBlue(pixel)) > 3;
            });
            if (!between && found.outside++ == 0)
                ADD_FAILURE() << "first pixel outside its neighbours at " << x << "," << y;
            found.blended += blend ? 1 : 0;
        }
    return found;
}

} // namespace

// At scale 1.5 the picture is drawn smooth. Its edges end on the last whole
// pixel they cover: 65 × 47 covers 97 × 70.
TEST(PictureControlScale, FractionalScaleIsSmooth)
{
    const qreal scale = 1.5;
    const Shot shot = paintAtScale(scale, {65, 47});
    const QSize covered(97, 70);
    const Smoothness found = smoothness(shot.image, shot.expected, scale, QRect(QPoint(0, 0), covered));
    EXPECT_EQ(found.outside, 0);
    EXPECT_GT(found.blended, covered.width() * covered.height() / 2);
    EXPECT_EQ(backgroundMismatches(shot.image, covered), 0);
}

// Drawn smooth onto any device at any fractional number of its pixels: the
// scaled picture is made in bands of rows, which must meet without a seam;
// greys are scaled as greys; on a device of 1.25 pixels a point the picture
// is smooth at scale 1, and covers the device's pixels, not its points; a
// draw of one part paints that part as the whole draw does, and nothing
// else.
TEST(JpegPictureDrawScaled, SmoothOnTheDevicesPixels)
{
    struct Case {
        const char *name;
        QSize size;
        bool grayscale;
        qreal scale;
        qreal deviceRatio;
        bool blends = true; // most pixels blend their neighbours: none are alike
    } cases[] = {
        {"full screen, many bands", {960, 240}, false, 2160.0 / 721, 1},
        {"grey", {200, 150}, true, 1.5, 1},
        {"desktop at 125 %", {200, 150}, false, 1, 1.25},
        {"both", {200, 150}, false, 1.5, 1.25},
        {"one pixel", {1, 1}, false, 2.5, 1, false},
        {"one column", {1, 40}, false, 2.5, 1, false},
    };
    const QRgb untouched = qRgb(255, 0, 255);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.grayscale = c.grayscale;
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), options);
        JpegPicture picture(data);
        const qreal pixels = c.scale * c.deviceRatio;
        const QSize covered(int(std::floor(c.size.width() * pixels)), int(std::floor(c.size.height() * pixels)));
        const auto paint = [&](const QRect &area) {
            QImage canvas(covered + QSize(9, 7), QImage::Format_RGB32);
            canvas.fill(untouched);
            canvas.setDevicePixelRatio(c.deviceRatio);
            QPainter painter(&canvas);
            picture.drawScaled(painter, c.scale, area);
            return canvas;
        };
        const QImage whole = paint(QRect(0, 0, 10000, 10000));
        const Smoothness found = smoothness(whole, reference(data), pixels, QRect(QPoint(0, 0), covered));
        EXPECT_EQ(found.outside, 0);
        if (c.blends && !c.grayscale) {
            EXPECT_GT(found.blended, covered.width() * covered.height() / 2);
        } else if (c.grayscale) {
            // A grey picture is scaled as the same greys in colour are.
            QImage colour(whole.size(), QImage::Format_RGB32);
            colour.fill(untouched);
            {
                QPainter painter(&colour);
                SmoothScale::draw(painter, reference(data), c.size, c.scale, QRect(QPoint(0, 0), covered));
            }
            int apart = 0;
            for (int y = 0; y < covered.height(); ++y)
                for (int x = 0; x < covered.width(); ++x)
                    apart += std::abs(qRed(whole.pixel(x, y)) - qRed(colour.pixel(x, y))) > 1
                        || qRed(whole.pixel(x, y)) != qBlue(whole.pixel(x, y));
            EXPECT_EQ(apart, 0) << "greys not as their colour selves";
        }
        int past = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                past += (x >= covered.width() || y >= covered.height()) && whole.pixel(x, y) != untouched;
        EXPECT_EQ(past, 0) << "pixels painted past " << covered.width() << " x " << covered.height();

        // A part in the points of the painter, away from the corner.
        const QRect part(7, 11, 53, 29);
        const QImage partly = paint(part);
        const QRect partPixels = QRectF(part.x() * c.deviceRatio, part.y() * c.deviceRatio,
                                        part.width() * c.deviceRatio, part.height() * c.deviceRatio).toRect();
        int wrong = 0;
        for (int y = 0; y < partly.height(); ++y)
            for (int x = 0; x < partly.width(); ++x) {
                const QRgb want = partPixels.contains(x, y) ? whole.pixel(x, y) : untouched;
                if (partly.pixel(x, y) != want && wrong++ == 0)
                    ADD_FAILURE() << "the part: first wrong pixel at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}
