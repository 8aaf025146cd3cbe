#include "spinsession.h"

#include "benchscreen.h"
#include "median.h"
#include "procstats.h"

#include <QTest>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr int SceneWidth = 972;
constexpr int SceneHeight = 721;

// Where the scene stands in a window: the largest scale that fits, centred.
struct Scene {
    double scale;
    QPointF origin;

    explicit Scene(const QRect &window)
        : scale(std::min(double(window.width()) / SceneWidth, double(window.height()) / SceneHeight)),
          origin(window.x() + (window.width() - SceneWidth * scale) / 2, window.y() + (window.height() - SceneHeight * scale) / 2)
    {
    }
    QPoint map(QPointF designed) const { return (origin + designed * scale).toPoint(); }
    // On the screen, with a pixel more all round for the rounding.
    FrameWatcher::Rect map(const QRectF &designed) const
    {
        if (designed.isEmpty())
            return {};
        const QPointF topLeft = origin + designed.topLeft() * scale;
        const QPointF bottomRight = origin + designed.bottomRight() * scale;
        const int x = int(std::floor(topLeft.x())) - 1, y = int(std::floor(topLeft.y())) - 1;
        return {x, y, int(std::ceil(bottomRight.x())) + 1 - x, int(std::ceil(bottomRight.y())) + 1 - y, {}, 0};
    }
    // The least a step draws: the status line hidden over a picture that
    // did not change (the first step of a spin, when the spin before it
    // stopped on the same sector), 587 × 74 of the scene or more. A step
    // that turns the wheel draws a fifth of the scene; the mouse pointer is
    // far less.
    long stepArea() const { return long(SceneWidth * scale * SceneHeight * scale / 40); }
};

} // namespace

SpinSession::SpinSession(BenchScreen &screen, const SpinProgram &program)
    : screen(screen), program(program)
{
    FrameWatcher &frames = screen.frames();
    frames.settle(200ms);
    process = screen.start(program.program, program.arguments, program.folder);
    pid = pid_t(process->pid());
    if (!frames.frame(FrameWatcher::Clock::now() + 120s, long(SceneWidth) * SceneHeight / 2))
        throw std::runtime_error(program.program.toStdString() + " never painted its window");
    std::optional<QRect> shown = screen.input().waitForWindow(program.title, 20s);
    if (!shown)
        throw std::runtime_error(program.program.toStdString() + " shows no window titled " + program.title.toStdString());
    if (program.fullScreen) {
        frames.settle(500ms);
        screen.input().pressKey(program.title, XK_F11);
        const QSize full = screen.size();
        if (!QTest::qWaitFor([&] { return (shown = screen.input().findWindow(program.title)) && shown->size() == full; }, 10000))
            return;
    }
    frames.settle(500ms);
    window = *shown;
    isReady = true;
}

SpinSession::~SpinSession() = default;

std::optional<double> SpinSession::spin()
{
    if (!isReady)
        return {};
    FrameWatcher &frames = screen.frames();
    const Scene scene(window);
    frames.settle(300ms);
    screen.input().click(scene.map(program.clickAt));
    // A second without a step ends the spin. The steps on the server's
    // clock, which a busy machine does not delay as it may delay this
    // process's reading of the reports. The CPU time is counted from the
    // first step on the screen to the one before the last, over the steps
    // between: the click and what it draws are not a step's, nor is the
    // status line the last step shows, and a short spin would share their
    // cost among few.
    std::vector<double> steps, cpuAt;
    while (const auto frame = frames.frame(FrameWatcher::Clock::now() + 1s, scene.stepArea(), scene.map(program.clicked))) {
        steps.push_back(double(frame->serverMs));
        cpuAt.push_back(ProcStats::cpuMs(pid));
    }
    const double interval = program.intervalMs > 0 ? program.intervalMs : 100 + 5 * (double(steps.size()) - 1);
    if (const std::optional<Beat> beat = Beat::of(steps, interval))
        spun.beats.push_back(*beat);
    spun.steps += int(steps.size());
    if (++spins == 3)
        spun.afterThreeSpinsMiB = double(ProcStats::statusKiB("VmRSS", pid)) / 1024;
    if (steps.size() < 3)
        return {};
    perStep.push_back((cpuAt[steps.size() - 2] - cpuAt.front()) / double(steps.size() - 2));
    return perStep.back();
}

SpinFigures SpinSession::figures() const
{
    SpinFigures figures = spun;
    figures.measured = isReady;
    figures.cpuPerStepMs = median(perStep);
    if (isReady)
        figures.peakMiB = double(ProcStats::statusKiB("VmHWM", pid)) / 1024;
    return figures;
}
