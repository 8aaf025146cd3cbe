// End to end: the game on a TV or a projector. On Xvfb under openbox, the
// window is made full screen, maximised and resized, and each time the scene
// is read from the screen: where it stands and at what scale, its texts, a
// click on a cell, its picture and a spin.
#include "gameprocess.h"
#include "gamescreen.h"
#include "pictureloader.h"
#include "virtualdisplay.h"
#include "wheelorder.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString title = QStringLiteral("Form1");
const QSize designedPicture(960, 720);
const QColor statusRed(255, 0, 0);
const QColor buttonGreen(0, 128, 0);

// Parts of the picture clear of the status line, the cells and the button.
const QRect wheelOnly(600, 300, 300, 300);
const QRect stageOnly(20, 300, 220, 300);

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

// Screenshots worth a look go to the temporary folder.
void keep(const QImage &image, const QString &name)
{
    image.save(QDir::temp().filePath(QStringLiteral("bigscreens-%1.png").arg(name)));
}

// The sixteen sector pictures as libjpeg decodes them, at their own size.
std::vector<QImage> decodedSectors()
{
    std::vector<QImage> sectors;
    for (const WheelSector &sector : wheelOrder) {
        auto picture = PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(sector.picture));
        sectors.push_back(GameScreen::drawn(*picture).convertToFormat(QImage::Format_RGB32));
    }
    return sectors;
}

// The mean difference of the channels, 0 to 255, of two images of one size;
// every step-th pixel of every step-th row.
double meanDifference(const QImage &a, const QImage &b, int step = 1)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    long count = 0;
    for (int y = 0; y < a.height(); y += step) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x += step, ++count)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                   + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * double(count));
}

// How much of a text's colour a pixel has: 255 for the colour itself, 0 for
// grey, black, white or another hue. Both text colours have one channel on.
int textness(QRgb p, const QColor &text)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (text.red())
        return std::clamp(255 * (r - std::max(g, b)) / text.red(), 0, 255);
    return std::clamp(255 * (g - std::max(r, b)) / text.green(), 0, 255);
}

struct TextLook {
    int full = 0;     // pixels of the text's own colour
    int touched = 0;  // pixels with any of it, the full ones too
    QRect bounds;     // of the full ones
    // Sharp text is mostly of its full colour, with a rim one pixel wide
    // round it; a bitmap of the text scaled smooth has a rim as wide as the
    // scale, and fewer full pixels.
    double fullShare() const { return touched ? double(full) / touched : 0; }
};

TextLook textLook(const QImage &image, const QColor &text)
{
    TextLook look;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int t = textness(image.pixel(x, y), text);
            look.touched += t > 40;
            if (t > 215) {
                ++look.full;
                look.bounds |= QRect(x, y, 1, 1);
            }
        }
    return look;
}

QImage smoothlyScaled(const QImage &image, double scale)
{
    return image.scaled(QSize(int(std::lround(image.width() * scale)), int(std::lround(image.height() * scale))),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture's extent in an image of the window: the rows and columns that
// are mostly not the window's background, nor the letterbox round the scene.
QRect pictureBounds(const QImage &window, QRgb background, QRgb letterbox)
{
    std::vector<int> columns(size_t(window.width())), rows(size_t(window.height()));
    for (int y = 0; y < window.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(window.constScanLine(y));
        for (int x = 0; x < window.width(); ++x)
            if (line[x] != background && line[x] != letterbox) {
                ++columns[size_t(x)];
                ++rows[size_t(y)];
            }
    }
    auto span = [](const std::vector<int> &counts, int least) {
        int first = -1, last = -1;
        for (int i = 0; i < int(counts.size()); ++i)
            if (counts[size_t(i)] > least) {
                first = first < 0 ? i : first;
                last = i;
            }
        return std::pair{first, last};
    };
    const auto [left, right] = span(columns, window.height() / 4);
    const auto [top, bottom] = span(rows, window.width() / 4);
    return left < 0 || top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where the window and its frame stand, as the X server and the window
// manager tell it.
struct Placement {
    QRect inside;
    QMargins frame;
    QRect outside() const { return inside.marginsAdded(frame); }
};

std::optional<Placement> placementOf(XScreen &screen)
{
    const std::optional<QRect> inside = screen.findWindow(title);
    const std::optional<QMargins> frame = screen.frameExtents(title);
    if (!inside || !frame)
        return std::nullopt;
    return Placement{*inside, *frame};
}

// One way of bringing the window to a size, and of taking it back.
struct Change {
    const char *name;
    std::function<void(XScreen &, QSize)> enter;
    // Whether the window now stands as it should on a screen of this size.
    std::function<bool(XScreen &, const Placement &, QSize)> reached;
    std::function<void(XScreen &, QSize)> leave;  // nothing: it stays so
};

const QStringList fullScreen{QStringLiteral("_NET_WM_STATE_FULLSCREEN")};
const QStringList maximised{QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"), QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")};

bool fillsTheScreen(XScreen &screen, const Placement &now, QSize size)
{
    return now.inside == QRect(QPoint(0, 0), size) && screen.windowStates(title).contains(fullScreen[0]);
}

// A wide and a tall size, each most of the screen one way, and both larger
// than the window opens at, its smallest size.
QSize wideSize(QSize screen) { return {screen.width() * 15 / 16, screen.height() * 3 / 4}; }
QSize tallSize(QSize screen) { return {screen.height() * 37 / 40, screen.height() * 37 / 40}; }

const std::vector<Change> changes = {
    {"full screen by F11", [](XScreen &s, QSize) { s.pressKey(title, XK_F11); }, fillsTheScreen,
     [](XScreen &s, QSize) { s.pressKey(title, XK_F11); }},
    {"full screen by the window manager, left by Escape",
     [](XScreen &s, QSize) { s.requestStates(title, true, fullScreen); }, fillsTheScreen,
     [](XScreen &s, QSize) { s.pressKey(title, XK_Escape); }},
    {"full screen by the window manager, left by it",
     [](XScreen &s, QSize) { s.requestStates(title, true, fullScreen); }, fillsTheScreen,
     [](XScreen &s, QSize) { s.requestStates(title, false, fullScreen); }},
    {"maximised", [](XScreen &s, QSize) { s.requestStates(title, true, maximised); },
     [](XScreen &s, const Placement &now, QSize size) {
         const QStringList states = s.windowStates(title);
         return now.outside() == QRect(QPoint(0, 0), size) && states.contains(maximised[0]) && states.contains(maximised[1]);
     },
     [](XScreen &s, QSize) { s.requestStates(title, false, maximised); }},
    {"wide", [](XScreen &s, QSize size) { s.requestGeometry(title, QPoint(0, 0), wideSize(size)); },
     [](XScreen &, const Placement &now, QSize size) { return now.inside.size() == wideSize(size); }, nullptr},
    {"tall", [](XScreen &s, QSize size) { s.requestGeometry(title, QPoint(0, 0), tallSize(size)); },
     [](XScreen &, const Placement &now, QSize size) { return now.inside.size() == tallSize(size); }, nullptr},
};
// nullptr as a way back: the window manager resizes the window to the size
// and the place it had.

struct BigScreen {
    QSize size;
    int edition;
};

class BigScreensOnX : public testing::TestWithParam<BigScreen> {
protected:
    void SetUp() override { sectors = decodedSectors(); }

    // The sector on show at scale 1, found by its exact pixels.
    std::optional<size_t> sectorAtScaleOne(const QImage &window)
    {
        for (size_t i = 0; i < sectors.size(); ++i)
            if (GameScreen::differingPixels(window, sectors[i]) == 0)
                return i;
        return std::nullopt;
    }

    // The sectors drawn smooth at the scene's scale, from libjpeg's decode:
    // the two parts clear of the controls, for each sector.
    struct Scaled {
        QImage wheel, stage;
    };
    const std::vector<Scaled> &scaledSectors(const GameScreen::Scene &scene)
    {
        std::vector<Scaled> &scaled = scaledByScale[scene.scale];
        if (scaled.empty()) {
            const QSize size(int(std::lround(designedPicture.width() * scene.scale)),
                             int(std::lround(designedPicture.height() * scene.scale)));
            const GameScreen::Scene atZero{scene.scale, QPoint(0, 0)};
            for (const QImage &sector : sectors) {
                const QImage smooth = sector.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                scaled.push_back({smooth.copy(atZero.placed(wheelOnly)), smooth.copy(atZero.placed(stageOnly))});
            }
        }
        return scaled;
    }

    // The sector whose smooth scale the wheel's part of the screen is
    // nearest, and how near; step thins the comparison out.
    std::pair<size_t, double> nearestSector(const QImage &wheel, const GameScreen::Scene &scene, int step)
    {
        const std::vector<Scaled> &scaled = scaledSectors(scene);
        std::pair<size_t, double> best{0, 1e9};
        for (size_t i = 0; i < scaled.size(); ++i)
            if (const double d = meanDifference(wheel, scaled[i].wheel, step); d < best.second)
                best = {i, d};
        return best;
    }

    int cellCount() const { return GetParam().edition == 4 ? 7 : 10; }

    std::vector<QImage> sectors;
    std::map<double, std::vector<Scaled>> scaledByScale;
};

// The texts as they stand at scale 1, to measure the scaled ones by.
struct Reference {
    QImage status, button;
    int pictureRed = 0;  // red pixels of the picture itself under the status line
};

} // namespace

TEST_P(BigScreensOnX, FullScreenMaximisedAndResized)
{
    const BigScreen big = GetParam();
    const QString name = QStringLiteral("%1x%2-edition%3").arg(big.size.width()).arg(big.size.height()).arg(big.edition);
    VirtualDisplay display(big.size);
    WindowManager windowManager(display.name());
    XScreen screen(display.name());
    GameProcess game(program(big.edition), display.name(), GameProcess::CopyOfPictures);

    // The window as it opens: framed, at scale 1.
    std::optional<Placement> normal;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (normal = placementOf(screen)) && normal->inside.size() == QSize(972, 721); }, 20000))
        << "no framed window at 972 x 721";
    ASSERT_TRUE(GameScreen(screen, normal->inside).waitForFirstPaint(10s));

    // The texts and the picture as they stand at scale 1, taken anew at each
    // return to it: a spin changes both.
    Reference reference;
    int nextCell = 1;

    // The scene as it stands in the window now: the checks of each size.
    // spin: whether to spin the wheel too, which changes the status line.
    auto checkScene = [&](const QString &what, bool spin) {
        SCOPED_TRACE(what.toStdString());
        const QString shotName = name + "-" + QString(what).replace(QLatin1Char(' '), QLatin1Char('-'));
        std::optional<Placement> now = placementOf(screen);
        ASSERT_TRUE(now.has_value());
        const GameScreen::Scene scene = GameScreen::Scene::fitting(now->inside.size());
        GameScreen window(screen, now->inside, scene);
        const QSize pictureSize(int(std::floor(designedPicture.width() * scene.scale)),
                                int(std::floor(designedPicture.height() * scene.scale)));
        const QRect expectedPicture(scene.origin, pictureSize);

        // Laid out for this size once the picture stands where the scene's
        // fit puts it and two screenshots agree.
        QImage shown, previous;
        QRgb background = 0;
        QRect bounds;
        const bool laidOut = QTest::qWaitFor([&] {
            previous = shown;
            shown = window.window();
            // Past the picture's right edge the scene is the window's
            // background.
            background = shown.pixel(scene.placed(QRect(966, 360, 1, 1)).topLeft());
            bounds = pictureBounds(shown, background, qRgb(0, 0, 0));
            return shown == previous && std::abs(bounds.left() - expectedPicture.left()) <= 1
                   && std::abs(bounds.top() - expectedPicture.top()) <= 1
                   && std::abs(bounds.right() - expectedPicture.right()) <= 1
                   && std::abs(bounds.bottom() - expectedPicture.bottom()) <= 1;
        }, 20000);
        keep(shown, shotName);
        EXPECT_TRUE(laidOut) << "the picture stands at " << bounds.x() << "," << bounds.y() << " " << bounds.width()
                             << "x" << bounds.height() << " in a window " << now->inside.width() << "x"
                             << now->inside.height() << "; the scene at scale " << scene.scale << " puts it at "
                             << expectedPicture.x() << "," << expectedPicture.y() << " " << expectedPicture.width()
                             << "x" << expectedPicture.height();

        // Round the picture, only the window's background in the scene;
        // round the scene, the same in a window and black in full screen.
        const bool full = screen.windowStates(title).contains(fullScreen[0]);
        const QRgb letterbox = full ? qRgb(0, 0, 0) : background;
        const QRect sceneRect = scene.placed(QRect(0, 0, 972, 721));
        int stray = 0;
        const QRect aroundPicture = expectedPicture.adjusted(-1, -1, 1, 1);
        for (int y = 0; y < shown.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                stray += !aroundPicture.contains(x, y)
                         && line[x] != (sceneRect.contains(x, y) ? background : letterbox);
        }
        EXPECT_EQ(stray, 0) << "pixels round the picture other than the background, or round the scene other than "
                            << (full ? "black" : "the background");

        // The picture: a smooth scale of libjpeg's decode of the sector on
        // show, and nearer it than any other sector's; at scale 1, its very
        // pixels.
        const QImage wheel = shown.copy(scene.placed(wheelOnly));
        const auto [sector, nearness] = nearestSector(wheel, scene, 1);
        const Scaled &expected = scaledSectors(scene)[sector];
        EXPECT_LT(nearness, 4.0) << "the wheel is off a smooth scale of " << wheelOrder[sector].picture << " by "
                                 << nearness << " a channel";
        EXPECT_LT(meanDifference(shown.copy(scene.placed(stageOnly)), expected.stage), 4.0);
        for (size_t other = 0; other < sectors.size(); ++other)
            if (other != sector)
                EXPECT_GT(meanDifference(wheel, scaledSectors(scene)[other].wheel), 2 * nearness + 1)
                    << wheelOrder[other].picture;

        const double area = scene.scale * scene.scale;
        if (scene.scale == 1) {
            EXPECT_EQ(GameScreen::differingPixels(shown, sectors[sector]), 0);
        } else {
            // The status line and the button's text, in their places at the
            // scene's scale and drawn at it: sharp, unlike the texts at
            // scale 1 scaled as bitmaps.
            for (const auto &[part, designed, colour, before, pictureOwn] :
                 {std::tuple{"status line", GameScreen::statusRect(), statusRed, reference.status, reference.pictureRed},
                  std::tuple{"button", GameScreen::buttonRect(), buttonGreen, reference.button, 0}}) {
                SCOPED_TRACE(part);
                const QImage text = shown.copy(scene.placed(designed));
                const QImage bitmap = smoothlyScaled(before, scene.scale);
                const TextLook look = textLook(text, colour), atOne = textLook(before, colour),
                               asBitmap = textLook(bitmap, colour);
                const double grown = (look.full - pictureOwn * area) / (atOne.full - pictureOwn);
                EXPECT_GT(grown, 0.75 * area) << "text pixels grew " << grown << " times at scale " << scene.scale;
                EXPECT_LT(grown, 1.5 * area) << "text pixels grew " << grown << " times at scale " << scene.scale;
                EXPECT_NEAR(look.bounds.width(), atOne.bounds.width() * scene.scale, 0.1 * look.bounds.width() + 3);
                EXPECT_GT(look.fullShare(), atOne.fullShare() - 0.03);
                EXPECT_GT(look.fullShare(), asBitmap.fullShare() + 0.5 * (atOne.fullShare() - asBitmap.fullShare()))
                    << "of the pixels with the text's colour, " << look.fullShare() << " are at full contrast; "
                    << asBitmap.fullShare() << " in a bitmap scaled smooth, " << atOne.fullShare() << " at scale 1";
                std::printf("%s %s: full share %.3f, bitmap %.3f, at one %.3f, grown %.2f of %.2f\n",
                            qPrintable(what), part, look.fullShare(), asBitmap.fullShare(), atOne.fullShare(), grown, area);
                keep(text, shotName + "-" + part);
                keep(bitmap, shotName + "-" + part + "-as-bitmap");
            }

            // A click at a cell's scaled place opens that cell alone.
            std::vector<QImage> covered;
            for (int n = 1; n <= cellCount(); ++n)
                covered.push_back(window.cell(n));
            const int cell = nextCell++;
            window.clickCell(cell);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.cell(cell) != covered[size_t(cell - 1)]; }, 10000))
                << "cell " << cell << " did not open";
            for (int n = 1; n <= cellCount(); ++n)
                if (n != cell)
                    EXPECT_EQ(window.cell(n), covered[size_t(n - 1)]) << "cell " << n << " changed too";
            keep(window.grabPlaced({0, 0, 972, 200}), shotName + "-cells");
        }

        // A click at the button's scaled place spins: the wheel walks from +
        // in wheel order, each step a smooth scale of its sector's picture.
        // A spin of one step from + shows no walk: spin again.
        bool walked = !spin;
        size_t at = sector;
        for (int spins = 0; spins < 6 && !walked; ++spins) {
            SCOPED_TRACE("spin " + std::to_string(spins));
            std::vector<size_t> steps;
            const QImage statusBefore = window.statusArea();
            QImage lastWheel = window.grabPlaced(wheelOnly);
            window.clickSpinButton();
            auto stillSince = std::chrono::steady_clock::now();
            bool started = false;
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (std::chrono::steady_clock::now() < deadline) {
                const QImage now = window.grabPlaced(wheelOnly);
                const QImage status = window.statusArea();
                const bool statusShown = textLook(status, statusRed).full > 200 * area;
                const bool moved = now != lastWheel;
                if (moved || !statusShown)
                    stillSince = std::chrono::steady_clock::now();
                started |= moved || !statusShown || status != statusBefore;
                if (moved) {
                    // A screenshot taken while the picture was drawn is of
                    // no sector: it is left out.
                    const auto [seen, d] = nearestSector(now, scene, 3);
                    if (d < 6 && (steps.empty() ? seen != at : seen != steps.back()))
                        steps.push_back(seen);
                    lastWheel = now;
                }
                if (started && statusShown && std::chrono::steady_clock::now() - stillSince > 800ms)
                    break;
                std::this_thread::sleep_for(5ms);
            }
            // A spin of one step from + onto + changes nothing on screen
            // when the status line already reads its message: spin again.
            if (!started && at == 0)
                continue;
            ASSERT_TRUE(started) << "the button's click did not spin";
            if (steps.empty())
                continue;  // one step, onto + where the wheel stood
            // The first step is +, or the one after it where the wheel
            // stood on +; each next is the next round the wheel. A busy
            // machine (or a sanitizer's slow paint) may miss a step or two
            // between two screenshots, the first among them, not most.
            const size_t first = at == 0 ? 1u : 0u;
            EXPECT_LE((steps[0] + 16 - first) % 16, 1u) << "the spin's first step showed " << wheelOrder[steps[0]].picture;
            size_t next = 0;
            for (size_t i = 1; i < steps.size(); ++i) {
                const size_t ahead = (steps[i] + 16 - steps[i - 1]) % 16;
                next += ahead == 1;
                EXPECT_TRUE(ahead >= 1 && ahead <= 3)
                    << "step " << wheelOrder[steps[i - 1]].picture << " was followed by " << wheelOrder[steps[i]].picture;
            }
            EXPECT_GE(2 * next, steps.size() - 1) << "of " << steps.size() << " steps seen, " << next
                                                   << " followed the one before";
            std::printf("%s: a spin of %zu steps seen, %zu of them the next\n", qPrintable(what), steps.size(), next + 1);
            walked = steps.size() >= 3;
            at = steps.back();
        }
        EXPECT_TRUE(walked) << "no spin of three steps or more in six";

        // The texts and the picture where the wheel rests, to measure the
        // next scaled scene by.
        if (scene.scale == 1) {
            const QImage rest = window.window();
            const std::optional<size_t> resting = sectorAtScaleOne(rest);
            ASSERT_TRUE(resting.has_value()) << "the wheel rests on no sector's picture";
            reference.status = rest.copy(GameScreen::statusRect());
            reference.button = rest.copy(GameScreen::buttonRect());
            reference.pictureRed = textLook(sectors[*resting].copy(GameScreen::statusRect()), statusRed).full;
            EXPECT_GT(textLook(reference.status, statusRed).full - reference.pictureRed, 300) << "no status line";
            EXPECT_GT(textLook(reference.button, buttonGreen).full, 50) << "no text on the button";
        }
    };

    // The first scaled scene shows "Крутите барабан" as the window opened.
    checkScene(QStringLiteral("as it opens"), false);
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.enter(screen, big.size);
        std::optional<Placement> now;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (now = placementOf(screen)) && change.reached(screen, *now, big.size); }, 20000))
            << "the window stands at " << (now ? now->inside.x() : -1) << "," << (now ? now->inside.y() : -1) << " "
            << (now ? now->inside.width() : -1) << "x" << (now ? now->inside.height() : -1);
        checkScene(QString::fromLatin1(change.name), true);
        if (HasFatalFailure())
            return;
        if (change.leave)
            change.leave(screen, big.size);
        else
            screen.requestGeometry(title, normal->outside().topLeft(), normal->inside.size());
        // Back at the size and the place it had, at scale 1.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            now = placementOf(screen);
            return now && now->inside == normal->inside && now->outside() == normal->outside();
        }, 20000)) << "back at " << (now ? now->inside.x() : -1) << "," << (now ? now->inside.y() : -1) << " "
                 << (now ? now->inside.width() : -1) << "x" << (now ? now->inside.height() : -1) << ", not at "
                 << normal->inside.x() << "," << normal->inside.y();
        EXPECT_TRUE(screen.windowStates(title).filter(QStringLiteral("FULLSCREEN")).isEmpty());
        EXPECT_TRUE(screen.windowStates(title).filter(QStringLiteral("MAXIMIZED")).isEmpty());
        checkScene(QStringLiteral("back from ") + QString::fromLatin1(change.name), true);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BigScreensOnX,
                         testing::Values(BigScreen{{1920, 1080}, 1}, BigScreen{{1920, 1080}, 4},
                                         BigScreen{{3840, 2160}, 1}, BigScreen{{3840, 2160}, 4}),
                         [](const testing::TestParamInfo<BigScreen> &info) {
                             return std::to_string(info.param.size.width()) + "x" + std::to_string(info.param.size.height())
                                    + "Edition" + std::to_string(info.param.edition);
                         });

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
