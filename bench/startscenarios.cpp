/*
 * Starts programs on a bench screen and waits for a frame of at least half the window, to time the
 * start or to read the memory after it. Both let the screen settle first, so that earlier drawing
 * is not taken for the new program's, and both throw when no such frame comes within 20 seconds.
 */
#include "startscenarios.h"

#include "benchscreen.h"
#include "procstats.h"

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Half a 972 × 721 window.
constexpr long FrameArea = 972L * 721 / 2;

} // namespace

StartTimes measureStarts(BenchScreen &screen, const QString &first, const QString &second, const QString &folder, int starts)
{
    FrameWatcher &frames = screen.frames();
    StartTimes times;
    for (int run = 0; run < 2 * starts + 2; ++run) {
        // Runs 0 to 5 go first, second, second, first, first, second: each pair of runs holds one
        // start of each program, so neither gains from always following the other.
        const bool isFirst = run % 4 == 0 || run % 4 == 3;
        const QString &program = isFirst ? first : second;
        frames.settle(150ms);
        // Taken after the settling and before the start, so only the latter counts.
        const FrameWatcher::Clock::time_point begin = FrameWatcher::Clock::now();
        const auto process = screen.start(program, {}, folder);
        const std::optional<FrameWatcher::Rect> frame = frames.frame(begin + 20s, FrameArea);
        if (!frame)
            throw std::runtime_error(program.toStdString() + " never painted its window");
        if (run < 2)
            continue;
        (isFirst ? times.first : times.second).push_back(std::chrono::duration<double, std::milli>(frame->at - begin).count());
    }
    return times;
}

double restingMiB(BenchScreen &screen, const QString &program, const QStringList &arguments, const QString &folder)
{
    FrameWatcher &frames = screen.frames();
    frames.settle(150ms);
    const auto process = screen.start(program, arguments, folder);
    if (!frames.frame(FrameWatcher::Clock::now() + 20s, FrameArea))
        throw std::runtime_error(program.toStdString() + " never painted its window");
    frames.settle(500ms);
    // Read while process is still in scope.
    return double(ProcStats::statusKiB("VmRSS", pid_t(process->pid()))) / 1024;
}
