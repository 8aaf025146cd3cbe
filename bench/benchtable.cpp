#include "benchtable.h"

#include "benchfigures.h"
#include "median.h"

#include <string>
#include <thread>

namespace {

std::string ms(double value) { return Report::fixed(value, 2, " ms"); }
std::string mib(double value) { return Report::fixed(value, 1, " MiB"); }
std::string times(double value) { return Report::fixed(value, 2, "×"); }
std::string moreMiB(double value) { return Report::fixed(value, 1, " MiB more"); }
const std::string NotMeasured = "not measured";

std::string beatText(const SpinFigures &figures)
{
    if (!figures.measured)
        return NotMeasured;
    const Beat worst = figures.worstBeat();
    return Report::fixed(worst.worstMs, 1, " ms worst, ") + Report::fixed(worst.meanMs, 1, " ms mean, ")
           + std::to_string(figures.beatsHeld()) + " of " + std::to_string(figures.beats.size()) + " spins held";
}

std::string afterThreeSpins(const SpinFigures &figures)
{
    return figures.afterThreeSpinsMiB ? mib(*figures.afterThreeSpinsMiB) : NotMeasured;
}

std::string moreThan(const SpinFigures &figures, double referenceMiB)
{
    return figures.afterThreeSpinsMiB ? moreMiB(*figures.afterThreeSpinsMiB - referenceMiB) : "";
}

const std::string BeatGoal = "every step ≤ 10 ms off, mean ≤ 3 ms";

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + " × " + std::to_string(size.height());
}

} // namespace

Report benchTable(const BenchFigures &figures)
{
    Report report;
    const std::string bareText = " ms: a bare libjpeg read and decode into 32-bit rows";
    if (figures.builtSpins) {
        report.add({"CPU per spin step, the built set (schedstat of all its threads)", ms(figures.builtSpins->cpuPerStepMs),
                    Report::fixed(figures.builtSpins->referenceMs, 2, bareText), times(figures.builtSpins->ratio), "≤ 1.2×"});
        report.add({"CPU per step of the least Qt program that shows each file (wheelword_minimal_step)",
                    ms(figures.leastSpins->cpuPerStepMs), Report::fixed(figures.leastSpins->referenceMs, 2, bareText),
                    times(figures.leastSpins->ratio), ""});
        report.add({"CPU per step of the least X11 client that shows each file (wheelword_minimal_x11, MIT-SHM)",
                    ms(figures.floorSpins->cpuPerStepMs), Report::fixed(figures.floorSpins->referenceMs, 2, bareText),
                    times(figures.floorSpins->ratio), ""});
        report.add({"CPU per spin step, the built set, against the least Qt program", ms(figures.builtSpins->cpuPerStepMs),
                    Report::fixed(figures.leastSpins->cpuPerStepMs, 2, " ms: the least Qt program"),
                    times(figures.builtSpins->cpuPerStepMs / figures.leastSpins->cpuPerStepMs), ""});
        report.add({"CPU per spin step, the built set, against the X11 floor", ms(figures.builtSpins->cpuPerStepMs),
                    Report::fixed(figures.floorSpins->cpuPerStepMs, 2, " ms: the least X11 client"),
                    times(figures.builtSpins->cpuPerStepMs / figures.floorSpins->cpuPerStepMs), "≤ 1.3×"});
        report.add({"beat of the spin steps, the built set (worst over the spins)", beatText(*figures.builtSpins),
                    beatText(*figures.floorSpins) + ": the least X11 client", "", BeatGoal});
        report.add({"resident memory (VmRSS) after start-up and three spins", afterThreeSpins(*figures.builtSpins),
                    Report::fixed(median(figures.leastRest), 1, " MiB: the least Qt window at rest (median of 3)"),
                    moreThan(*figures.builtSpins, median(figures.leastRest)), "≤ +10 MiB"});
    }
    if (figures.bigSpins) {
        const std::string shownText = " ms: libjpeg's least work for the shown part (columns cut, 721 rows)";
        report.add({"CPU per spin step, every sector file a 4032 × 3024 photo tiled with the picture",
                    ms(figures.bigSpins->cpuPerStepMs), Report::fixed(figures.bigSpins->referenceMs, 2, shownText), times(figures.bigSpins->ratio),
                    "≤ 1.3×"});
        report.add({"CPU per step of the least X11 client, those files", ms(figures.bigFloorSpins->cpuPerStepMs),
                    Report::fixed(figures.bigFloorSpins->referenceMs, 2, " ms: libjpeg's least work for the shown part"),
                    times(figures.bigFloorSpins->ratio), ""});
        report.add({"peak memory (VmHWM) with those files", mib(figures.bigSpins->peakMiB),
                    figures.builtSpins ? Report::fixed(figures.builtSpins->peakMiB, 1, " MiB: the built set") : NotMeasured,
                    figures.builtSpins ? moreMiB(figures.bigSpins->peakMiB - figures.builtSpins->peakMiB) : "", "≤ +10 MiB"});
    }
    if (!figures.gameRest.empty())
        report.add({"resident memory (VmRSS) at rest, half a second after the first frame (median of 3)",
                    mib(median(figures.gameRest)), Report::fixed(median(figures.leastRest), 1, " MiB: the least Qt window"),
                    moreMiB(median(figures.gameRest) - median(figures.leastRest)), "≤ +10 MiB"});
    if (figures.starts)
        report.add({"exec to the first painted frame (median)", Report::fixed(median(figures.starts->first), 1, " ms"),
                    Report::fixed(median(figures.starts->second), 1, " ms: the least Qt program with such a window"),
                    times(median(figures.starts->first) / median(figures.starts->second)), "≤ 1.2×"});
    for (const FullScreenFigures &full : figures.fullScreens) {
        const std::string at = "full screen at " + sizeText(full.screen) + ": ";
        const SpinFigures &game = full.game;
        report.add({at + "CPU per step of the least Qt program (QPainter, smooth drawImage)", ms(full.least.cpuPerStepMs),
                    Report::fixed(full.floor.cpuPerStepMs, 2, " ms: the least X11 client (libjpeg, pixman bilinear, MIT-SHM)"),
                    times(full.least.cpuPerStepMs / full.floor.cpuPerStepMs), ""});
        report.add({at + "CPU per spin step of the game (schedstat of all its threads)",
                    game.measured ? ms(game.cpuPerStepMs) : NotMeasured,
                    Report::fixed(full.floor.cpuPerStepMs, 2, " ms: the least X11 client"),
                    game.measured ? times(game.cpuPerStepMs / full.floor.cpuPerStepMs) : "", "≤ 1.25×"});
        report.add({at + "CPU per spin step of the game against the least Qt program",
                    game.measured ? ms(game.cpuPerStepMs) : NotMeasured,
                    Report::fixed(full.least.cpuPerStepMs, 2, " ms: the least Qt program"),
                    game.measured ? times(game.cpuPerStepMs / full.least.cpuPerStepMs) : "", ""});
        report.add({at + "beat of the game's steps (worst over the spins)", beatText(game),
                    beatText(full.floor) + ": the least X11 client", "", BeatGoal});
        report.add({at + "beat of the least Qt program's steps", beatText(full.least),
                    beatText(full.floor) + ": the least X11 client", "", BeatGoal});
        report.add({at + "resident memory (VmRSS) of the game after three spins",
                    afterThreeSpins(game),
                    Report::fixed(full.leastWindowMiB, 1, " MiB: the least Qt window of the screen's size, at rest"),
                    moreThan(game, full.leastWindowMiB), "≤ +10 MiB"});
    }
    if (figures.builtSpins) {
        report.note(Report::fixed(figures.spacedBareMs, 2, " ms: the bare decode with a pause of 150 ms before each file, as the steps come."));
        std::string counts = "Per step, the built set: " + Report::fixed(figures.builtSpins->faultsPerStep, 1, " page faults, ")
                             + Report::fixed(figures.builtSpins->switchesPerStep, 1, " context switches");
        if (figures.bigSpins)
            counts += "; the 4032 × 3024 files: " + Report::fixed(figures.bigSpins->faultsPerStep, 1, " page faults, ")
                      + Report::fixed(figures.bigSpins->switchesPerStep, 1, " context switches");
        report.note(counts + ".");
    }
    report.note("The machine's load over the last minute: " + Report::fixed(figures.loadBefore, 2, " at the start, ")
                + Report::fixed(figures.loadAfter, 2, " at the end (the cores: ")
                + std::to_string(std::thread::hardware_concurrency()) + ").");
    return report;
}
