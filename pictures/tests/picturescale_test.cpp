#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"
#include "smoothscale.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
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
// a picture pixel, from the picture's corner at device point `origin`), and
// how many are blends of them rather than one of them, as a pixel drawn
// unsmoothed would be.
struct Smoothness {
    int outside = 0;
    int blended = 0;
};

Smoothness smoothness(const QImage &painted, const QImage &source, qreal pixels, QRect covered, QPointF origin = {})
{
    Smoothness found;
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x) {
            // Where it samples, give or take the rounding of a fixed-point
            // step added up across the row.
            const qreal sx = std::clamp((x + 0.5 - origin.x()) / pixels - 0.5, 0.0, qreal(source.width() - 1));
            const qreal sy = std::clamp((y + 0.5 - origin.y()) / pixels - 0.5, 0.0, qreal(source.height() - 1));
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

namespace {

// An opaque control over the picture, as the letter cells are.
class Cover : public QWidget
{
public:
    Cover(QWidget *parent, const QRect &where) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(where);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Covered); }

public:
    static constexpr QRgb Covered = qRgb(0, 255, 0);
};

} // namespace

// Opaque controls over the picture cut what it paints into many rectangles.
// A new picture, painted on the screen over the last, leaves none of the last
// showing between them, and paints just what it paints with none there, at
// whole and fractional scales. The picture stands off the window's corner,
// as in the game's window, so that on a desktop at 125 % or 150 % its
// origin falls between device pixels.
TEST(PictureControlScale, ControlsOverThePictureLeaveNoSeam)
{
    QImage magenta(64, 48, QImage::Format_RGB32);
    magenta.fill(qRgb(255, 0, 255));
    const QByteArray last = encode(magenta);
    const QByteArray data = encode(pattern(64, 48));
    const QPoint origin(3, 1);
    for (const qreal scale : {1.0, 1.5, 2.0, 2160.0 / 721}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        qreal ratio = 1;
        const auto paint = [&](bool covered) {
            // The window is twice what is looked at: offscreen, a grab at a
            // device ratio above 1 holds only the window's size in pixels.
            QWidget window;
            window.setWindowFlag(Qt::FramelessWindowHint);
            window.resize(400, 300);
            auto *control = new PictureControl(&window);
            control->setGeometry(QRect(origin, QSize(200, 150)));
            control->setScale(scale);
            if (covered)
                for (int n = 0; n < 6; ++n)
                    new Cover(&window, QRect(origin + QPoint(5 + 27 * n, 11 + n % 2), QSize(17, 23 + 3 * n)));
            const auto screen = [&window] {
                return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            };
            // Its second pixel, clear of the covers, is the last picture's
            // magenta or not.
            const auto showsTheLast = [&] {
                const QPointF second = (QPointF(origin) + QPointF(1.5, 1.5) * scale) * window.devicePixelRatioF();
                const QRgb pixel = screen().pixel(second.toPoint());
                return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
            };
            control->setPicture(std::make_unique<JpegPicture>(last));
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_TRUE(QTest::qWaitFor(showsTheLast));
            control->setPicture(std::make_unique<JpegPicture>(data));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !showsTheLast(); }));
            ratio = window.devicePixelRatioF();
            return screen();
        };
        const QImage alone = paint(false);
        const QImage cut = paint(true);
        ASSERT_EQ(cut.size(), alone.size());
        ASSERT_GE(cut.width(), 200);
        ASSERT_GE(cut.height(), 150);
        // Alone, the picture samples from its own corner, wherever that falls.
        const QPointF corner = QPointF(origin) * ratio;
        const QRectF placed = QRectF(JpegPicture(data).coveredRect(scale)).translated(origin);
        const QRect shown(QPoint(qRound(corner.x()), qRound(corner.y())),
                          QPoint(qRound((placed.x() + placed.width()) * ratio) - 1,
                                 qRound((placed.y() + placed.height()) * ratio) - 1));
        EXPECT_EQ(smoothness(alone, reference(data), scale * ratio, shown, corner).outside, 0);
        int wrong = 0, covers = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x) {
                covers += cut.pixel(x, y) == Cover::Covered;
                if (cut.pixel(x, y) != Cover::Covered && cut.pixel(x, y) != alone.pixel(x, y) && wrong++ == 0)
                    ADD_FAILURE() << "first pixel unlike the picture alone at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(covers, 6 * 17 * 23);
    }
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
        bool blends = true; // many pixels blend their neighbours: none are alike
        QPointF origin{};   // where the painter's origin stands, in its points
    } cases[] = {
        {"full screen, many bands", {960, 240}, false, 2160.0 / 721, 1},
        {"grey", {200, 150}, true, 1.5, 1},
        {"desktop at 125 %", {200, 150}, false, 1, 1.25},
        {"both", {200, 150}, false, 1.5, 1.25},
        {"one pixel", {1, 1}, false, 2.5, 1, false},
        {"one column", {1, 40}, false, 2.5, 1, false},
        {"its origin between device pixels", {200, 150}, false, 1.5, 1.25, true, {3, 1}},
    };
    const QRgb untouched = qRgb(255, 0, 255);
    const QRgb background = qRgb(12, 34, 56);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.grayscale = c.grayscale;
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), options);
        JpegPicture picture(data);
        const qreal pixels = c.scale * c.deviceRatio;
        const QRect covered = picture.coveredRect(c.scale);
        const QSize device = (QSizeF(covered.size() + QSize(9, 7)) * c.deviceRatio).toSize()
            + (QSizeF(c.origin.x(), c.origin.y()) * c.deviceRatio).toSize() + QSize(1, 1);
        // As the picture control paints: the picture where it is asked for,
        // the background (here first) all round it.
        const auto paint = [&](const QRect &area, bool withPicture) {
            QImage canvas(device, QImage::Format_RGB32);
            canvas.fill(untouched);
            canvas.setDevicePixelRatio(c.deviceRatio);
            QPainter painter(&canvas);
            painter.translate(c.origin);
            for (const QRect &rect : QRegion(-100, -100, 10000, 10000) - (covered & area))
                painter.fillRect(rect, QColor(background));
            if (withPicture)
                picture.drawScaled(painter, c.scale, area);
            return canvas;
        };
        // Every pixel that the background leaves is the picture's, and the
        // picture paints no pixel of the background's.
        const auto meets = [&](const QImage &around, const QImage &painted) {
            int gaps = 0, over = 0;
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x) {
                    gaps += around.pixel(x, y) == untouched && painted.pixel(x, y) == untouched;
                    over += around.pixel(x, y) == background && painted.pixel(x, y) != background;
                }
            EXPECT_EQ(gaps, 0) << "pixels painted by neither the picture nor the background";
            EXPECT_EQ(over, 0) << "pixels of the background painted by the picture";
        };
        const QRect everywhere(0, 0, 10000, 10000);
        const QImage around = paint(everywhere, false);
        const QImage whole = paint(everywhere, true);
        meets(around, whole);
        QRect shown;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (around.pixel(x, y) == untouched)
                    shown |= QRect(x, y, 1, 1);

        const Smoothness found = smoothness(whole, reference(data), pixels, shown, c.origin * c.deviceRatio);
        EXPECT_EQ(found.outside, 0);
        if (c.blends && !c.grayscale) {
            // A draw unsmoothed blends none.
            EXPECT_GT(found.blended, shown.width() * shown.height() / 3);
        } else if (c.grayscale) {
            // A grey picture is scaled as the same greys in colour are.
            QImage colour(device, QImage::Format_RGB32);
            colour.setDevicePixelRatio(c.deviceRatio);
            {
                QPainter painter(&colour);
                painter.translate(c.origin);
                SmoothScale::draw(painter, reference(data), c.size, c.scale, covered);
            }
            int apart = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x)
                    apart += std::abs(qRed(whole.pixel(x, y)) - qRed(colour.pixel(x, y))) > 1
                        || qRed(whole.pixel(x, y)) != qBlue(whole.pixel(x, y));
            EXPECT_EQ(apart, 0) << "greys not as their colour selves";
        }

        // A part in the points of the painter, away from the corner: as the
        // whole draw paints it there.
        const QRect part(7, 11, 53, 29);
        const QImage partAround = paint(part, false);
        const QImage partly = paint(part, true);
        meets(partAround, partly);
        int wrong = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (partAround.pixel(x, y) == untouched && partly.pixel(x, y) != whole.pixel(x, y) && wrong++ == 0)
                    ADD_FAILURE() << "the part: first wrong pixel at " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
}
