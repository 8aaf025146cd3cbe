/*
 * Lays the figures of a run out as rows of text: what was measured, our figure, the reference, the
 * comparison and the goal. benchTable goes through the parts in a fixed order and adds rows for
 * those that hold figures, while cpu and memory build a row and beat a single cell. The goals are
 * plain text beside the figures; nothing here tests a figure against them.
 */
#include "benchtable.h"

#include "benchfigures.h"
#include "median.h"

#include <optional>
#include <string>
#include <thread>

namespace {

const std::string NotMeasured = "not measured";
const std::string BeatGoal = "every step ≤ 10 ms off, mean ≤ 3 ms";

std::string ms(double value) { return Report::fixed(value, 2, " ms"); }
std::string times(double value) { return Report::fixed(value, 2, "×"); }

// CPU per step beside a reference; ratio 0: ours over the reference.
Report::Row cpu(const std::string &what, const SpinFigures &ours, double referenceMs, const std::string &reference,
                const std::string &goal, double ratio = 0)
{
    // An unmeasured figure keeps its row, with the reference and the goal, and leaves the
    // comparison empty.
    if (!ours.measured)
        return {what, NotMeasured, ms(referenceMs) + ": " + reference, "", goal};
    // A ratio above 0 is printed as given, since one taken spin by spin can differ from the
    // quotient of the two figures in the row. Without one, 12 ms beside 10 ms gives 1.20×.
    return {what, ms(ours.cpuPerStepMs), ms(referenceMs) + ": " + reference,
            times(ratio > 0 ? ratio : ours.cpuPerStepMs / referenceMs), goal};
}

// MiB beside a reference MiB.
Report::Row memory(const std::string &what, std::optional<double> ours, double reference, const std::string &whose)
{
    // The difference keeps its sign: 52.5 MiB beside 50.0 gives 2.5 MiB more, and 48.0 gives -2.0
    // MiB more. An empty ours leaves the cell blank.
    return {what, ours ? Report::fixed(*ours, 1, " MiB") : NotMeasured, Report::fixed(reference, 1, " MiB: " + whose),
            ours ? Report::fixed(*ours - reference, 1, " MiB more") : "", "≤ +10 MiB"};
}

std::string beat(const SpinFigures &figures)
{
    if (!figures.measured)
        return NotMeasured;
    // Gives text such as 8.2 ms worst, 1.1 ms mean, 7 of 8 spins held.
    const Beat worst = figures.worstBeat();
    return Report::fixed(worst.worstMs, 1, " ms worst, ") + Report::fixed(worst.meanMs, 1, " ms mean, ")
           + std::to_string(figures.beatsHeld()) + " of " + std::to_string(figures.beats.size()) + " spins held";
}

} // namespace

Report benchTable(const BenchFigures &figures)
{
    Report report;
    // The least Qt window's resting figure is the reference both for the built set's memory and
    // for the game at rest.
    const double leastRest = median(figures.leastRest);
    // floorSpins is read without a test in this block, so whoever fills builtSpins must fill
    // floorSpins too.
    if (const auto &built = figures.builtSpins) {
        report.add(cpu("CPU per spin step, the built set (schedstat of all its threads)", *built, built->referenceMs,
                       "a bare libjpeg read and decode into 32-bit rows", "≤ 1.2×", built->ratio));
        report.add(cpu("CPU per spin step, the built set, against the X11 floor, each spin over the floor's just before it",
                       *built, figures.floorSpins->cpuPerStepMs, "the least X11 client (wheelword_minimal_x11, MIT-SHM)",
                       "≤ 1.3×", built->floorRatio));
        report.add({"beat of the spin steps, the built set (worst over the spins)", beat(*built),
                    beat(*figures.floorSpins) + ": the least X11 client", "", BeatGoal});
        report.add(memory("resident memory (VmRSS) after start-up and three spins", built->afterThreeSpinsMiB, leastRest,
                          "the least Qt window at rest (median of 3)"));
    }
    if (const auto &big = figures.bigSpins) {
        report.add(cpu("CPU per spin step, every sector file a 4032 × 3024 photo tiled with the picture", *big, big->referenceMs,
                       "libjpeg's least work for the shown part (columns cut, 721 rows)", "≤ 1.3×", big->ratio));
        // The peak with the big files is set against the built set's peak, so this row needs both
        // parts to have run.
        if (figures.builtSpins)
            report.add(memory("peak memory (VmHWM) with those files", big->peakMiB, figures.builtSpins->peakMiB, "the built set"));
    }
    if (!figures.gameRest.empty())
        report.add(memory("resident memory (VmRSS) at rest, half a second after the first frame (median of 3)",
                          median(figures.gameRest), leastRest, "the least Qt window"));
    if (figures.starts) {
        const double game = median(figures.starts->first), least = median(figures.starts->second);
        report.add({"exec to the first painted frame (median)", Report::fixed(game, 1, " ms"),
                    Report::fixed(least, 1, " ms: the least Qt program with such a window"), times(game / least), "≤ 1.2×"});
    }
    for (const FullScreenFigures &full : figures.fullScreens) {
        const std::string at = "full screen at " + std::to_string(full.screen.width()) + " × "
                               + std::to_string(full.screen.height()) + ": ";
        const double floorMs = full.changedFloor.cpuPerStepMs;
        const std::string floor = "the least X11 client that scales and puts only what changed";
        report.add(cpu(at + "CPU per spin step of the game (schedstat of all its threads), each spin over the floor's just before it",
                       full.game, floorMs, floor, "≤ 1.25×", full.game.floorRatio));
        // No ratio is passed, so this row shows the quotient of the two figures, and its goal is
        // left empty.
        report.add(cpu(at + "CPU per step of the least X11 client putting whole pictures", full.wholeFloor, floorMs, floor, ""));
        report.add({at + "beat of the game's steps (worst over the spins)", beat(full.game), beat(full.changedFloor) + ": " + floor,
                    "", BeatGoal});
        report.add(memory(at + "resident memory (VmRSS) of the game after three spins", full.game.afterThreeSpinsMiB,
                          full.leastWindowMiB, "the least Qt window of the screen's size, at rest"));
    }
    // hardware_concurrency may return 0 where the count cannot be told.
    report.note("The machine's load over the last minute: " + Report::fixed(figures.loadBefore, 2, " at the start, ")
                + Report::fixed(figures.loadAfter, 2, " at the end (the cores: ")
                + std::to_string(std::thread::hardware_concurrency()) + ").");
    return report;
}
