// End to end: what a step of the wheel puts on the screen. On Xvfb under
// openbox, the X server's DAMAGE reports every rectangle the game draws;
// during a spin, a step may draw the sector that turned and nothing more.
#include "framewatcher.h"
#include "gameprocess.h"
#include "gamescreen.h"
#include "virtualdisplay.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QRegion>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

const QString title = QStringLiteral("Form1");

struct Room {
    const char *name;
    QSize screen;
    bool fullScreen;
};

// What one step drew: its rectangles, on the screen.
struct StepDrawing {
    QRegion drawn;
    long area() const
    {
        long sum = 0;
        for (const QRect &r : drawn)
            sum += long(r.width()) * r.height();
        return sum;
    }
};

// The drawing from the spin's start until the screen has been still for
// quiet, cut into steps where it paused for longer than gap.
std::vector<StepDrawing> watchSteps(FrameWatcher &watcher, std::chrono::milliseconds gap,
                                    std::chrono::milliseconds quiet)
{
    std::vector<StepDrawing> steps;
    FrameWatcher::Clock::time_point last{};
    while (const std::optional<FrameWatcher::Rect> rect = watcher.next(FrameWatcher::Clock::now() + quiet)) {
        if (steps.empty() || rect->at - last > gap)
            steps.emplace_back();
        steps.back().drawn += QRect(rect->x, rect->y, rect->width, rect->height);
        last = rect->at;
    }
    return steps;
}

class RepaintOnX : public testing::TestWithParam<Room> {};

} // namespace

// Each step between the first and the last (which hide and show the status
// line) draws at most a quarter of the scene, and never the spin button.
TEST_P(RepaintOnX, AStepDrawsTheTurningSectorAndNothingElse)
{
    const Room room = GetParam();
    VirtualDisplay display(room.screen);
    WindowManager windowManager(display.name());
    XScreen screen(display.name());
    GameProcess game(QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword1"), display.name(), GameProcess::ProgramFolder);

    std::optional<QRect> inside;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (inside = screen.findWindow(title)) && inside->size() == QSize(972, 721); },
                                20000));
    ASSERT_TRUE(GameScreen(screen, *inside).waitForFirstPaint(10s));
    if (room.fullScreen) {
        screen.pressKey(title, XK_F11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (inside = screen.findWindow(title)) && inside->size() == room.screen; },
                                    20000));
    }
    const GameScreen::Scene scene = GameScreen::Scene::fitting(inside->size());
    GameScreen window(screen, *inside, scene);
    ASSERT_TRUE(window.waitForStill(20s).settled);
    const QRect button = window.onScreen(GameScreen::buttonRect());
    const QRect status = window.onScreen(GameScreen::statusRect());
    const QRect sceneRect = window.onScreen(QRect(0, 0, 972, 721));
    const long sceneArea = long(sceneRect.width()) * sceneRect.height();

    FrameWatcher watcher(display.name());
    // Spins of random length, until enough steps are seen.
    size_t seen = 0;
    for (int spin = 1; spin <= 8 && seen < 20; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        watcher.settle(500ms);
        window.clickSpinButton();
        // Steps come 100 ms apart and more; one is drawn within a few.
        const std::vector<StepDrawing> steps = watchSteps(watcher, 50ms, 3s);
        // Left out: the click's own drawing of the button and the first step,
        // which hides the status line; the last, which shows it again.
        const auto touches = [&steps](size_t n, const QRect &r) { return steps[n].drawn.intersects(r); };
        size_t first = 0;
        while (first < steps.size() && (touches(first, button) || touches(first, status)))
            ++first;
        size_t end = steps.size();
        if (end > first && touches(end - 1, status))
            --end;
        ASSERT_GE(steps.size(), 2u) << "no spin seen";
        seen += end > first ? end - first : 0;
        for (size_t n = first; n < end; ++n) {
            SCOPED_TRACE("step " + std::to_string(n) + " of " + std::to_string(steps.size()) + " drawn");
            const QRect bounds = steps[n].drawn.boundingRect();
            EXPECT_LE(steps[n].area(), sceneArea / 4)
                << "drew " << steps[n].area() << " of the scene's " << sceneArea << " pixels, within " << bounds.x()
                << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
            EXPECT_FALSE(touches(n, button)) << "drew over the spin button";
        }
    }
    EXPECT_GE(seen, 20u) << "too few steps seen clear of the button and the status line";
}

INSTANTIATE_TEST_SUITE_P(Rooms, RepaintOnX,
                         testing::Values(Room{"ScaleOne", {1920, 1080}, false},
                                         Room{"FullScreen4K", {3840, 2160}, true}),
                         [](const testing::TestParamInfo<Room> &info) { return std::string(info.param.name); });

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Only for the event loop that QTest waits in; the game has the display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
