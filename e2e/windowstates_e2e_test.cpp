// End to end: the window's size and state under a window manager (openbox on
// Xvfb): full screen left for the state it was entered from, the scene
// centred after a resize, and the smallest size at each desktop scale.
#include "gameprocess.h"
#include "gamescreen.h"
#include "pictureloader.h"
#include "virtualdisplay.h"
#include "wheelorder.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

const QString title = QStringLiteral("Form1");
const QStringList fullScreen{QStringLiteral("_NET_WM_STATE_FULLSCREEN")};
const QStringList maximised{QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"), QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")};

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

// Where the window and its frame stand, as the X server and the window
// manager tell it, and its states.
struct Placement {
    QRect inside;
    QMargins frame;
    QStringList states;
    QRect outside() const { return inside.marginsAdded(frame); }
    bool has(const QStringList &wanted) const
    {
        return std::all_of(wanted.begin(), wanted.end(), [&](const QString &s) { return states.contains(s); });
    }
};

std::optional<Placement> placementOf(XScreen &screen)
{
    const std::optional<QRect> inside = screen.findWindow(title);
    const std::optional<QMargins> frame = screen.frameExtents(title);
    if (!inside || !frame)
        return std::nullopt;
    return Placement{*inside, *frame, screen.windowStates(title)};
}

QStringList sorted(QStringList states)
{
    states.sort();
    return states;
}

std::string describe(const std::optional<Placement> &p)
{
    if (!p)
        return "no framed window";
    return QStringLiteral("inside %1,%2 %3x%4, states [%5]")
        .arg(p->inside.x()).arg(p->inside.y()).arg(p->inside.width()).arg(p->inside.height())
        .arg(p->states.join(QLatin1Char(' '))).toStdString();
}

// One screen and window manager for the tests that need no desktop scale.
class WindowStatesOnX : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        display = std::make_unique<VirtualDisplay>(QSize(1920, 1080));
        windowManager = std::make_unique<WindowManager>(display->name());
        screen = std::make_unique<XScreen>(display->name());
    }
    static void TearDownTestSuite()
    {
        screen.reset();
        windowManager.reset();
        display.reset();
    }

    // Waits until the window stands so; the last placement seen.
    static std::optional<Placement> waitFor(const std::function<bool(const Placement &)> &reached)
    {
        std::optional<Placement> now;
        (void)QTest::qWaitFor([&] { return (now = placementOf(*screen)) && reached(*now); }, 20000);
        return now;
    }

    static inline std::unique_ptr<VirtualDisplay> display;
    static inline std::unique_ptr<WindowManager> windowManager;
    static inline std::unique_ptr<XScreen> screen;
};

} // namespace

// Full screen left by F11 or by Escape brings the window back as it was
// before, normal or maximised, at its size and place.
TEST_F(WindowStatesOnX, FullScreenLeavesForTheStateItCameFrom)
{
    GameProcess game(program(1), display->name(), GameProcess::CopyOfPictures);
    const std::optional<Placement> normal =
        waitFor([](const Placement &p) { return p.inside.size() == QSize(972, 721) && p.outside().topLeft() == QPoint(177, 108); });
    ASSERT_TRUE(normal && normal->inside.size() == QSize(972, 721)) << describe(normal);
    const QRect screenArea(0, 0, 1920, 1080);

    for (const bool fromMaximised : {false, true}) {
        SCOPED_TRACE(fromMaximised ? "from maximised" : "from normal");
        std::optional<Placement> before = normal;
        if (fromMaximised) {
            screen->requestStates(title, true, maximised);
            before = waitFor([&](const Placement &p) { return p.has(maximised) && p.outside() == screenArea; });
            ASSERT_TRUE(before && before->has(maximised) && before->outside() == screenArea) << describe(before);
        }
        for (const unsigned long way : {XK_F11, XK_Escape}) {
            SCOPED_TRACE(way == XK_F11 ? "left by F11" : "left by Escape");
            screen->pressKey(title, XK_F11);
            std::optional<Placement> now =
                waitFor([&](const Placement &p) { return p.has(fullScreen) && p.inside == screenArea; });
            ASSERT_TRUE(now && now->has(fullScreen) && now->inside == screenArea) << describe(now);
            screen->pressKey(title, way);
            now = waitFor([&](const Placement &p) {
                return p.inside == before->inside && p.outside() == before->outside() && sorted(p.states) == sorted(before->states);
            });
            ASSERT_TRUE(now.has_value());
            EXPECT_EQ(now->inside, before->inside) << describe(now) << ", not " << describe(before);
            EXPECT_EQ(now->outside(), before->outside());
            EXPECT_EQ(sorted(now->states), sorted(before->states)) << describe(now);
        }
    }
}

// Made wider while its height still decides the scale, or taller while its
// width does, the window keeps the scene at scale 1 and centres it anew.
TEST_F(WindowStatesOnX, AResizeThatKeepsTheScaleCentresTheScene)
{
    std::vector<QImage> sectors;
    for (const WheelSector &sector : wheelOrder) {
        auto picture = PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(sector.picture));
        sectors.push_back(GameScreen::drawn(*picture).convertToFormat(QImage::Format_RGB32));
    }
    GameProcess game(program(1), display->name(), GameProcess::CopyOfPictures);
    const std::optional<Placement> opened =
        waitFor([](const Placement &p) { return p.inside.size() == QSize(972, 721); });
    ASSERT_TRUE(opened && opened->inside.size() == QSize(972, 721)) << describe(opened);
    ASSERT_TRUE(GameScreen(*screen, opened->inside).waitForFirstPaint(10s));

    for (const QSize size : {QSize(1400, 721), QSize(972, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        screen->requestGeometry(title, QPoint(0, 0), size);
        const std::optional<Placement> now = waitFor([&](const Placement &p) { return p.inside.size() == size; });
        ASSERT_TRUE(now && now->inside.size() == size) << describe(now);
        const QPoint origin((size.width() - 972) / 2, (size.height() - 721) / 2);
        // The scene at scale 1 where its centre is the window's: the picture
        // of a sector there, to the pixel.
        GameScreen scene(*screen, QRect(now->inside.topLeft() + origin, QSize(972, 721)));
        const bool centred = QTest::qWaitFor([&] {
            const QImage shown = scene.window().convertToFormat(QImage::Format_RGB32);
            return std::any_of(sectors.begin(), sectors.end(),
                               [&](const QImage &sector) { return GameScreen::differingPixels(shown, sector) == 0; });
        }, 10000);
        EXPECT_TRUE(centred) << "no sector's picture at " << origin.x() << "," << origin.y() << " in the window";
    }
}

namespace {

void setDesktopScale(const QString &displayName, int dpi)
{
    QProcess xrdb;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    xrdb.setProcessEnvironment(environment);
    xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-merge")});
    xrdb.write(QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(dpi) + '\n');
    xrdb.closeWriteChannel();
    xrdb.waitForFinished(10000);
}

} // namespace

// At each desktop scale the window opens at its smallest size: the window
// manager cannot make it smaller, whether it is drawn at the desktop's scale
// or, where that does not fit, at a smaller one.
TEST(SmallestSizeOnX, TheWindowCannotShrinkBelowItsOpeningSize)
{
    struct Row {
        int dpi;       // Xft.dpi: 96 is 100 %
        double scale;  // the scale the window is drawn at
    };
    struct Screen {
        QSize size;
        std::vector<Row> rows;
    };
    // 150 % and 200 % do not fit 1080 rows: the window is drawn at 125 %.
    for (const Screen &s : {Screen{{1920, 1080}, {{96, 1.0}, {120, 1.25}, {144, 1.25}, {192, 1.25}}},
                            Screen{{3840, 2160}, {{144, 1.5}, {192, 2.0}}}}) {
        // -noreset keeps the desktop's scale that xrdb sets after xrdb has gone.
        VirtualDisplay display(s.size, {QStringLiteral("-noreset")});
        WindowManager windowManager(display.name());
        XScreen screen(display.name());
        for (const Row &row : s.rows) {
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3 dpi").arg(s.size.width()).arg(s.size.height()).arg(row.dpi).toStdString());
            setDesktopScale(display.name(), row.dpi);
            GameProcess game(program(3), display.name(), GameProcess::CopyOfPictures);
            // Framed at the size it opens at, and at rest at its designed
            // place or moved onto the screen, as the game puts it once it
            // knows its real frame. Off 100 %, Qt's logical pixels may land
            // a device pixel off.
            const QSize inside(std::lround(972 * row.scale), std::lround(721 * row.scale));
            const int slack = row.dpi == 96 ? 0 : 1;
            const auto near = [slack](int a, int b) { return std::abs(a - b) <= slack; };
            std::optional<Placement> opened;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                opened = placementOf(screen);
                if (!opened)
                    return false;
                const QSize outside = opened->outside().size();
                const QPoint place(std::clamp(200, 0, s.size.width() - outside.width()),
                                   std::clamp(147, 0, s.size.height() - outside.height()));
                return near(opened->inside.width(), inside.width()) && near(opened->inside.height(), inside.height())
                       && near(opened->outside().x(), place.x()) && near(opened->outside().y(), place.y());
            }, 20000)) << describe(opened);
            // Asked for a small size at the screen's corner, the window
            // manager moves it there in the same step as it sizes it.
            screen.requestGeometry(title, QPoint(0, 0), QSize(400, 300));
            std::optional<Placement> now;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (now = placementOf(screen)) && now->outside().topLeft() == QPoint(0, 0); },
                                  20000)) << describe(now);
            EXPECT_EQ(now->inside.size(), opened->inside.size()) << describe(now) << ", opened " << describe(opened);
        }
    }
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
