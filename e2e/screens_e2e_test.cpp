#include "gameprocess.h"
#include "gamescreen.h"
#include "pictureloader.h"
#include "wheelorder.h"
#include "virtualdisplay.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

QByteArray run(const QString &displayName, const QString &command, const QStringList &arguments,
               const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    process.setProcessEnvironment(environment);
    process.start(command, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

// The window's frame as the X server and the window manager tell it:
// xwininfo gives the inside, _NET_FRAME_EXTENTS the frame around it.
struct Frame {
    QRect inside;
    QMargins extents;
    QRect outside() const { return inside.marginsAdded(extents); }
};

// framed: under a window manager, which tells the frame; without one the
// window has none.
std::optional<Frame> frameOf(const QString &displayName, const QString &title, bool framed = true)
{
    const QString info = QString::fromLocal8Bit(run(displayName, QStringLiteral("xwininfo"), {QStringLiteral("-name"), title}));
    auto field = [&](const char *name) -> std::optional<int> {
        const auto match = QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    const QString extents = QString::fromLocal8Bit(
        run(displayName, QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("_NET_FRAME_EXTENTS")}));
    // left, right, top, bottom
    const auto numbers = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!x || !y || !width || !height || (framed && !numbers.hasMatch()))
        return std::nullopt;
    if (!framed)
        return Frame{QRect(*x, *y, *width, *height), QMargins()};
    return Frame{QRect(*x, *y, *width, *height), QMargins(numbers.captured(1).toInt(), numbers.captured(3).toInt(),
                                                          numbers.captured(2).toInt(), numbers.captured(4).toInt())};
}

struct ScreenRow {
    int dpi;       // Xft.dpi: 96 is 100 %
    double scale;  // the scale the window is drawn at
};

const QPoint designed3(200, 147);
const QPoint designed5(269, 54);

// Positions and sizes are set in Qt's logical pixels: at any desktop scale
// but 100 % one may land a device pixel off the designed one, as an odd
// place does at 200 %.
int slack(int dpi)
{
    return dpi == 96 ? 0 : 1;
}

bool near(QPoint a, QPoint b, int slack)
{
    return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack;
}

bool near(QSize a, QSize b, int slack)
{
    return std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

// The frame at its designed place where it fits the screen, else moved the
// least that puts it wholly on it. The frame's size is the window manager's,
// from its theme and fonts.
QPoint expectedPlace(const Frame &frame, QPoint designed, const QRect &screen)
{
    const QRect outside = frame.outside();
    return {std::clamp(designed.x(), screen.left(), screen.right() + 1 - outside.width()),
            std::clamp(designed.y(), screen.top(), screen.bottom() + 1 - outside.height())};
}

// One screen size on Xvfb under openbox; -noreset keeps the desktop's scale
// that xrdb sets after xrdb has gone.
class ScreensOnX : public testing::Test {
protected:
    void checkRows(QSize size, const std::vector<ScreenRow> &rows)
    {
        VirtualDisplay display(size, {QStringLiteral("-noreset")});
        WindowManager windowManager(display.name());
        const QRect screen(QPoint(0, 0), size);
        for (const ScreenRow &row : rows) {
            run(display.name(), QStringLiteral("xrdb"), {QStringLiteral("-merge")},
                QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(row.dpi) + '\n');
            for (const auto &[edition, designed] : {std::pair{3, designed3}, std::pair{5, designed5}}) {
                SCOPED_TRACE(QStringLiteral("%1x%2 at %3 dpi, edition %4")
                                 .arg(size.width()).arg(size.height()).arg(row.dpi).arg(edition).toStdString());
                GameProcess game(program(edition), display.name(), GameProcess::CopyOfPictures);
                const QSize inside(std::lround(972 * row.scale), std::lround(721 * row.scale));
                std::optional<Frame> frame;
                // Framed, and at rest where the game puts it.
                const bool placed = QTest::qWaitFor([&] {
                    frame = frameOf(display.name(), QStringLiteral("Form1"));
                    return frame && near(frame->inside.size(), inside, slack(row.dpi))
                           && near(frame->outside().topLeft(), expectedPlace(*frame, designed, screen), slack(row.dpi));
                }, 20000);
                ASSERT_TRUE(frame.has_value()) << "no framed window";
                EXPECT_TRUE(placed);
                const QPoint place = expectedPlace(*frame, designed, screen);
                EXPECT_TRUE(near(frame->inside.size(), inside, slack(row.dpi)))
                    << "the scale: the inside is " << frame->inside.width() << "x" << frame->inside.height() << ", not "
                    << inside.width() << "x" << inside.height();
                EXPECT_TRUE(near(frame->outside().topLeft(), place, slack(row.dpi)))
                    << "the frame stands at " << frame->outside().x() << "," << frame->outside().y() << ", not at "
                    << place.x() << "," << place.y();
                EXPECT_TRUE(screen.contains(frame->outside()))
                    << "the frame " << frame->outside().x() << "," << frame->outside().y() << " "
                    << frame->outside().width() << "x" << frame->outside().height() << " is off the screen";
            }
        }
    }
};

} // namespace

// Where the frame fits at the desktop's scale it is drawn so, at its
// designed place; 150 % and 200 % do not fit 1080 rows, and the window is
// drawn at 125 %.
TEST_F(ScreensOnX, FullHd)
{
    checkRows({1920, 1080}, {{96, 1.0}, {120, 1.25}, {144, 1.25}, {192, 1.25}});
}

// The frame fits 768 rows once it moves up from its designed place.
TEST_F(ScreensOnX, Laptop1366)
{
    checkRows({1366, 768}, {{96, 1.0}});
}

TEST_F(ScreensOnX, Qhd)
{
    checkRows({2560, 1440}, {{144, 1.5}});
}

TEST_F(ScreensOnX, UltraHd)
{
    checkRows({3840, 2160}, {{144, 1.5}, {192, 2.0}});
}

// Without a window manager the window has no frame, and what was kept for
// the frame as designed is given back when the window shows: it moves down
// to the screen's bottom edge, or grows to the desktop's 150 % where that
// fits once the frame is not counted.
TEST_F(ScreensOnX, WithoutFrameTheWindowTakesTheRoom)
{
    struct Case {
        QSize screen;
        int dpi;
        QRect inside;
    };
    for (const Case &c : {Case{{1366, 768}, 96, {200, 47, 972, 721}}, Case{{1920, 1100}, 144, {200, 18, 1458, 1082}}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3 dpi").arg(c.screen.width()).arg(c.screen.height()).arg(c.dpi).toStdString());
        VirtualDisplay display(c.screen, {QStringLiteral("-noreset")});
        run(display.name(), QStringLiteral("xrdb"), {QStringLiteral("-merge")},
            QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(c.dpi) + '\n');
        GameProcess game(program(3), display.name(), GameProcess::CopyOfPictures);
        std::optional<Frame> frame;
        const bool placed = QTest::qWaitFor([&] {
            frame = frameOf(display.name(), QStringLiteral("Form1"), false);
            return frame && near(frame->inside.topLeft(), c.inside.topLeft(), slack(c.dpi))
                   && near(frame->inside.size(), c.inside.size(), slack(c.dpi));
        }, 20000);
        ASSERT_TRUE(frame.has_value());
        EXPECT_TRUE(placed) << "the inside is at " << frame->inside.x() << "," << frame->inside.y() << " "
                            << frame->inside.width() << "x" << frame->inside.height();
    }
}

namespace {

// The wheel's own pixels, away from the status line, the cells and the button.
const QRect wheelOnly(600, 300, 300, 300);

QImage sector(const WheelSector &sector)
{
    auto picture = PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(sector.picture));
    return GameScreen::drawn(*picture).convertToFormat(QImage::Format_RGB32);
}

// The mean difference of the channels, 0 to 255, of two images of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The picture's pixels in area at scale, each screen pixel sampled at its
// centre and the picture's edge pixels repeated past it: between the four
// nearest pixels bilinearly, or the one it falls in.
QImage enlarged(const QImage &picture, double scale, const QRect &area, bool bilinear)
{
    QImage out(area.size(), QImage::Format_RGB32);
    const auto clamped = [](int v, int size) { return std::clamp(v, 0, size - 1); };
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const double sx = (area.x() + x + 0.5) / scale, sy = (area.y() + y + 0.5) / scale;
            if (!bilinear) {
                out.setPixel(x, y, picture.pixel(clamped(int(sx), picture.width()), clamped(int(sy), picture.height())));
                continue;
            }
            const int x0 = int(std::floor(sx - 0.5)), y0 = int(std::floor(sy - 0.5));
            const double fx = sx - 0.5 - x0, fy = sy - 0.5 - y0;
            double channels[3] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = picture.pixel(clamped(x0 + dx, picture.width()), clamped(y0 + dy, picture.height()));
                    const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                    channels[0] += w * qRed(p);
                    channels[1] += w * qGreen(p);
                    channels[2] += w * qBlue(p);
                }
            out.setPixel(x, y, qRgb(qRound(channels[0]), qRound(channels[1]), qRound(channels[2])));
        }
    return out;
}

} // namespace

// At scale 1 the wheel is the sector picture's own pixels; at a whole scale
// each of them is a block of whole screen pixels; at a fractional scale the
// wheel is the bilinear enlargement, far from a blocky one.
TEST_F(ScreensOnX, PicturesAtEachScale)
{
    std::vector<QImage> sectors;
    for (const WheelSector &s : wheelOrder)
        sectors.push_back(sector(s));
    VirtualDisplay display(QSize(3840, 2160), {QStringLiteral("-noreset")});
    WindowManager windowManager(display.name());
    XScreen screen(display.name());
    for (const auto &[dpi, scale] : {std::pair{96, 1.0}, std::pair{192, 2.0}, std::pair{144, 1.5}}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        run(display.name(), QStringLiteral("xrdb"), {QStringLiteral("-merge")},
            QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(dpi) + '\n');
        GameProcess game(program(5), display.name(), GameProcess::CopyOfPictures);
        const QSize inside(std::lround(972 * scale), std::lround(721 * scale));
        // The window stands framed at its designed place, which it fits at
        // each of these scales, and has drawn its picture once two grabs of
        // the same place agree.
        QRect shownArea;
        QImage shown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const std::optional<Frame> frame = frameOf(display.name(), QStringLiteral("Form1"));
            if (!frame || !near(frame->inside.size(), inside, slack(dpi))
                || !near(frame->outside().topLeft(), designed5, slack(dpi)))
                return false;
            const QRect area(frame->inside.topLeft() + wheelOnly.topLeft() * scale, wheelOnly.size() * scale);
            const QImage previous = area == shownArea ? shown : QImage();
            shownArea = area;
            shown = screen.grab(shownArea).convertToFormat(QImage::Format_RGB32);
            return !previous.isNull() && previous == shown && shown.pixel(0, 0) != shown.pixel(shown.width() - 1, 0);
        }, 20000));

        const QSize size = shownArea.size();
        const QRect drawnArea(wheelOnly.topLeft() * scale, size);
        double nearestBlocky = 1e9, nearestSmooth = 1e9;
        int exactly = 0;
        for (const QImage &picture : sectors) {
            if (scale == std::floor(scale)) {
                exactly += picture.copy(wheelOnly).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation) == shown;
                continue;
            }
            const double toSmooth = meanDifference(shown, enlarged(picture, scale, drawnArea, true));
            if (toSmooth < nearestSmooth) {
                nearestSmooth = toSmooth;
                nearestBlocky = meanDifference(shown, enlarged(picture, scale, drawnArea, false));
            }
        }
        if (scale == std::floor(scale)) {
            EXPECT_EQ(exactly, 1) << "the sector's pixels, each a " << scale << " x " << scale << " block";
        } else {
            // Off the exact filter by no more than its fixed-point rounding,
            // and a blocky enlargement many times further off.
            std::printf("at %.2f off a bilinear enlargement by %.3f a channel, off a blocky one by %.3f\n", scale,
                        nearestSmooth, nearestBlocky);
            EXPECT_LT(nearestSmooth, 1.0) << "off a bilinear enlargement by " << nearestSmooth << " a channel";
            EXPECT_LT(nearestSmooth * 4, nearestBlocky) << "off a bilinear enlargement by " << nearestSmooth
                                                        << " a channel, off a blocky one by " << nearestBlocky;
        }
    }
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
