#include "spinscenario.h"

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

Beat SpinFigures::worstBeat() const
{
    Beat worst;
    for (const Beat &beat : beats) {
        worst.worstMs = std::max(worst.worstMs, beat.worstMs);
        worst.meanMs = std::max(worst.meanMs, beat.meanMs);
    }
    return worst;
}

int SpinFigures::beatsHeld() const
{
    return int(std::count_if(beats.begin(), beats.end(), [](const Beat &beat) { return beat.held(); }));
}

SpinFigures measureSpins(BenchScreen &screen, const SpinProgram &program, int spins, const std::function<double()> &reference)
{
    FrameWatcher &frames = screen.frames();
    SpinFigures figures;
    frames.settle(200ms);
    const auto process = screen.start(program.program, program.arguments, program.folder);
    const pid_t pid = pid_t(process->pid());
    if (!frames.frame(FrameWatcher::Clock::now() + 120s, long(SceneWidth) * SceneHeight / 2))
        throw std::runtime_error(program.program.toStdString() + " never painted its window");
    std::optional<QRect> window = screen.input().waitForWindow(program.title, 20s);
    if (!window)
        throw std::runtime_error(program.program.toStdString() + " shows no window titled " + program.title.toStdString());
    if (program.fullScreen) {
        frames.settle(500ms);
        screen.input().pressKey(program.title, XK_F11);
        const QSize full = screen.size();
        if (!QTest::qWaitFor([&] { return (window = screen.input().findWindow(program.title)) && window->size() == full; }, 10000))
            return figures;
    }
    frames.settle(500ms);
    const Scene scene(*window);
    const FrameWatcher::Rect clicked = scene.map(program.clicked);

    std::vector<double> referenceMs, perStep, ratios;
    for (int spin = 0; spin < spins; ++spin) {
        if (reference)
            referenceMs.push_back(reference());
        frames.settle(300ms);
        screen.input().click(scene.map(program.clickAt));
        // A second without a step ends the spin. The steps on the server's
        // clock, which a busy machine does not delay as it may delay this
        // process's reading of the reports. The CPU time from the first
        // step on the screen to the last is that of the steps after the
        // first: the click and what it draws are not a step's, and a short
        // spin would share them among few.
        std::vector<double> steps;
        double cpuAtFirst = 0, cpuAtLast = 0;
        while (const auto frame = frames.frame(FrameWatcher::Clock::now() + 1s, scene.stepArea(), clicked)) {
            steps.push_back(double(frame->serverMs));
            cpuAtLast = ProcStats::cpuMs(pid);
            if (steps.size() == 1)
                cpuAtFirst = cpuAtLast;
        }
        if (steps.size() >= 2) {
            perStep.push_back((cpuAtLast - cpuAtFirst) / double(steps.size() - 1));
            if (reference)
                ratios.push_back(perStep.back() / referenceMs.back());
        }
        const double interval = program.intervalMs > 0 ? program.intervalMs : 100 + 5 * (double(steps.size()) - 1);
        if (const std::optional<Beat> beat = Beat::of(steps, interval))
            figures.beats.push_back(*beat);
        figures.steps += int(steps.size());
        if (spin == 2)
            figures.afterThreeSpinsMiB = double(ProcStats::statusKiB("VmRSS", pid)) / 1024;
    }
    figures.measured = true;
    figures.cpuPerStepMs = median(perStep);
    figures.referenceMs = median(referenceMs);
    figures.ratio = median(ratios);
    figures.peakMiB = double(ProcStats::statusKiB("VmHWM", pid)) / 1024;
    return figures;
}
