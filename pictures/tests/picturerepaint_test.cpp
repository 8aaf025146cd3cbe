#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "paintcount.h"
#include "picturecontrol.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace JpegFixtures;

namespace {

QByteArray sectorFile(const char *name)
{
    QFile file(QDir(QStringLiteral(WHEELWORD_PICTURE_DIR)).filePath(QString::fromLatin1(name) + ".jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo with a patch of it painted over.
QByteArray patched(const QImage &photo, const QRect &patch)
{
    QImage image = photo;
    QPainter(&image).fillRect(patch, QColor(30, 160, 90));
    return encode(image);
}

// What a window shows of a picture control standing at origin: the window
// as the screen holds it, after its last paint.
class Shown
{
public:
    Shown(qreal scale, QPoint origin, const QByteArray &first)
        : control(new PictureControl(&window))
        , count(control)
    {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.resize(1000, 760);
        control->setGeometry(QRect(origin, QSize(3000, 2200)));
        control->setScale(scale);
        control->setPicture(std::make_unique<JpegPicture>(first));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([this] { return count.paints > 0; }));
    }

    QImage screen() const
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    PictureControl *control;
    PaintCount count;
};

int differences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

} // namespace

// A new picture over the last repaints only what it changes, and the screen
// then shows what a window that paints it whole shows, to the pixel: at whole
// and fractional scales, on devices of whole and fractional pixel ratios
// (the test runs again at 125 % and 150 %), where the picture's corner falls
// between device pixels. Each pair is looked at round two points: the changed
// part's corners, where a repaint too small would leave the last picture.
TEST(PictureControlRepaint, ChangesPaintWhatAWholeRepaintPaints)
{
    const QImage photo = pattern(960, 720);
    struct Pair {
        const char *name;
        QByteArray before, after;
        QRect changed; // in picture pixels, all the change (and a little more)
        bool partial;  // repainted in part
    } pairs[] = {
        {"two sectors", sectorFile("0"), sectorFile("10"), {368, 328, 544, 264}, true},
        {"two sectors more", sectorFile("p"), sectorFile("plus"), {368, 328, 544, 264}, true},
        {"a patch of a photo", encode(photo), patched(photo, {500, 100, 37, 41}), {480, 80, 80, 80}, true},
        {"another photo", encode(photo), encode(noise(960, 720)), {0, 0, 960, 720}, false},
        {"another size", encode(photo), encode(pattern(640, 480)), {0, 0, 960, 720}, false},
    };
    for (const Pair &pair : pairs)
        ASSERT_FALSE(pair.before.isEmpty() || pair.after.isEmpty()) << pair.name;

    for (const qreal scale : {1.0, 1.5, 2.0, 2160.0 / 721})
        for (const Pair &pair : pairs)
            for (const bool farCorner : {false, true}) {
                SCOPED_TRACE(std::string(pair.name) + " at scale " + std::to_string(scale)
                             + (farCorner ? ", bottom right" : ", top left"));
                // The corner looked at stands in the middle of what a grab holds.
                const QPoint corner = farCorner ? pair.changed.bottomRight() : pair.changed.topLeft();
                const QPoint origin = QPoint(3, 1) + QPoint(250, 190) - (QPointF(corner) * scale).toPoint();

                Shown changed(scale, origin, pair.before);
                const QImage last = changed.screen();
                changed.count.painted = QRegion();
                changed.control->setPicture(std::make_unique<JpegPicture>(pair.after));

                Shown whole(scale, origin, pair.after);
                const QImage expected = whole.screen();
                ASSERT_NE(differences(last, expected), 0) << "nothing to see change here";
                EXPECT_TRUE(QTest::qWaitFor([&] { return differences(changed.screen(), expected) == 0; }))
                    << differences(changed.screen(), expected) << " pixels unlike the whole repaint's";
                const QRegion visible = changed.control->visibleRegion();
                if (pair.partial) {
                    // No more than the change's own pixels and their neighbours.
                    const QRectF reach = QRectF(pair.changed.adjusted(-2, -2, 2, 2));
                    const QRect bound = QRectF(reach.topLeft() * scale, reach.size() * scale).toAlignedRect();
                    EXPECT_TRUE((changed.count.painted - bound).isEmpty());
                    EXPECT_NE(changed.count.painted & visible, visible);
                } else {
                    const QRegion shown = visible & JpegPicture(pair.after).coveredRect(scale);
                    EXPECT_EQ(changed.count.painted & shown, shown);
                }
            }
}
