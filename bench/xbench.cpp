// The real programs on a private X server (Xvfb), measured as a new user
// would meet them, each figure beside its reference measured in the same
// run. Its parts, run in this order:
// - start: exec to the first painted frame of wheelword1 against the least
//   Qt program with the same kind of window (wheelword_minimal_qt);
// - rest: the resident memory of the two at rest;
// - spins: the CPU time of wheelword1 per spin step over real spins,
//   against a bare libjpeg decode of the same files in this process, the
//   least Qt program that shows them (wheelword_minimal_step) and the least
//   X11 client that does (wheelword_minimal_x11); the beat of its steps; its
//   resident memory after three spins against the least Qt window's;
// - big: the same over 4032 × 3024 photos textured all over, against
//   libjpeg's least work for the part the window shows;
// - fullscreen: the three full screen at each screen size, the scene scaled
//   to the largest size that fits: CPU per step, beat and memory.
//
//   wheelword_xbench [--only PART,...] [--starts N] [--spins N]
//                    [--screens WxH,...] [--game PATH]
#include "benchpictures.h"
#include "benchprograms.h"
#include "benchscreen.h"
#include "decodereference.h"
#include "fullscreenscenario.h"
#include "median.h"
#include "procstats.h"
#include "report.h"
#include "spinscenario.h"
#include "startscenarios.h"

#include <QCoreApplication>
#include <QSize>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QStringList Parts{QStringLiteral("start"), QStringLiteral("rest"), QStringLiteral("spins"), QStringLiteral("big"),
                        QStringLiteral("fullscreen")};

struct Options {
    QStringList parts = Parts;
    int starts = 15;
    int spins = 8;
    QList<QSize> screens{QSize(1920, 1080), QSize(3840, 2160)};
    QString game; // another build of wheelword1 to measure
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments[i];
        const QString &value = arguments[i + 1];
        if (name == u"--only") {
            options.parts = value.split(u',');
            for (const QString &part : options.parts)
                if (!Parts.contains(part))
                    throw std::runtime_error("no part " + part.toStdString() + "; the parts: " + Parts.join(u',').toStdString());
        } else if (name == u"--starts") {
            options.starts = value.toInt();
        } else if (name == u"--spins") {
            options.spins = value.toInt();
        } else if (name == u"--game") {
            options.game = value;
        } else if (name == u"--screens") {
            options.screens.clear();
            for (const QString &size : value.split(u',')) {
                const QStringList sides = size.split(u'x');
                if (sides.size() != 2 || sides[0].toInt() <= 0 || sides[1].toInt() <= 0)
                    throw std::runtime_error("a screen is WIDTHxHEIGHT, not " + size.toStdString());
                options.screens.push_back(QSize(sides[0].toInt(), sides[1].toInt()));
            }
        } else {
            throw std::runtime_error("unknown option " + name.toStdString());
        }
    }
    return options;
}

BenchPrograms programs(const Options &options)
{
    const QString built = BenchPictures::builtFolder();
    BenchPrograms programs{built, options.game.isEmpty() ? built + QStringLiteral("/wheelword1") : options.game};
    // WHEELWORD_XBENCH_WRAP="valgrind --tool=callgrind" runs the game under
    // a profiler (its figures are then the profiler's, not the game's).
    if (const char *wrap = std::getenv("WHEELWORD_XBENCH_WRAP")) {
        std::istringstream words(wrap);
        for (std::string word; words >> word;)
            programs.gameWrap << QString::fromStdString(word);
    }
    programs.leastWindow = built + QStringLiteral("/wheelword_minimal_qt");
    programs.leastStepper = built + QStringLiteral("/wheelword_minimal_step");
    programs.floorStepper = built + QStringLiteral("/wheelword_minimal_x11");
    return programs;
}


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

const std::string BeatGoal = "every step ≤ 10 ms off, mean ≤ 3 ms";

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + " × " + std::to_string(size.height());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        const Options options = parse(app.arguments());
        const BenchPrograms bench = programs(options);
        const QString built = bench.folder;
        const auto runs = [&](const char *part) { return options.parts.contains(QLatin1String(part)); };
        const auto bare = [&] { return DecodeReference::bareMs(built, 2); };

        Report report;
        const double loadBefore = ProcStats::loadAverage();
        std::optional<StartTimes> starts;
        std::vector<double> gameRest, leastRest;
        std::optional<SpinFigures> builtSpins, leastSpins, floorSpins, bigSpins, bigFloorSpins;
        double spacedBareMs = 0;
        std::vector<FullScreenFigures> fullScreens;
        if (runs("start") || runs("rest") || runs("spins") || runs("big")) {
            BenchScreen screen(QSize(1280, 1024));
            if (runs("start"))
                starts = measureStarts(screen, bench.game, bench.leastWindow, built, options.starts);
            if (runs("rest"))
                for (int run = 0; run < 3; ++run) {
                    gameRest.push_back(restingMiB(screen, bench.game, {}, built));
                    leastRest.push_back(restingMiB(screen, bench.leastWindow, {}, built));
                }
            if (runs("spins")) {
                if (leastRest.empty())
                    for (int run = 0; run < 3; ++run)
                        leastRest.push_back(restingMiB(screen, bench.leastWindow, {}, built));
                builtSpins = measureSpins(screen, bench.gameSpins(built), options.spins, bare);
                spacedBareMs = DecodeReference::bareMs(built, 1, 150ms);
                leastSpins = measureSpins(screen, bench.leastSpins(built), options.spins, bare);
                floorSpins = measureSpins(screen, bench.floorSpins(built), options.spins, bare);
            }
            if (runs("big")) {
                const QString big = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
                const auto shownPart = [&] { return DecodeReference::shownPartMs(big, 2); };
                bigSpins = measureSpins(screen, bench.gameSpins(big), options.spins, shownPart);
                bigFloorSpins = measureSpins(screen, bench.floorSpins(big), options.spins, shownPart);
            }
        }
        if (runs("fullscreen"))
            for (QSize size : options.screens)
                fullScreens.push_back(measureFullScreen(size, bench, options.spins));

        const std::string bareText = " ms: a bare libjpeg read and decode into 32-bit rows";
        if (builtSpins) {
            report.add({"CPU per spin step, the built set (schedstat of all its threads)", ms(builtSpins->cpuPerStepMs),
                        Report::fixed(builtSpins->referenceMs, 2, bareText), times(builtSpins->ratio), "≤ 1.2×"});
            report.add({"CPU per step of the least Qt program that shows each file (wheelword_minimal_step)",
                        ms(leastSpins->cpuPerStepMs), Report::fixed(leastSpins->referenceMs, 2, bareText),
                        times(leastSpins->ratio), ""});
            report.add({"CPU per step of the least X11 client that shows each file (wheelword_minimal_x11, MIT-SHM)",
                        ms(floorSpins->cpuPerStepMs), Report::fixed(floorSpins->referenceMs, 2, bareText),
                        times(floorSpins->ratio), ""});
            report.add({"CPU per spin step, the built set, against the least Qt program", ms(builtSpins->cpuPerStepMs),
                        Report::fixed(leastSpins->cpuPerStepMs, 2, " ms: the least Qt program"),
                        times(builtSpins->cpuPerStepMs / leastSpins->cpuPerStepMs), ""});
            report.add({"CPU per spin step, the built set, against the X11 floor", ms(builtSpins->cpuPerStepMs),
                        Report::fixed(floorSpins->cpuPerStepMs, 2, " ms: the least X11 client"),
                        times(builtSpins->cpuPerStepMs / floorSpins->cpuPerStepMs), "≤ 1.3×"});
            report.add({"beat of the spin steps, the built set (worst over the spins)", beatText(*builtSpins),
                        beatText(*floorSpins) + ": the least X11 client", "", BeatGoal});
            report.add({"resident memory (VmRSS) after start-up and three spins", mib(builtSpins->afterThreeSpinsMiB),
                        Report::fixed(median(leastRest), 1, " MiB: the least Qt window at rest (median of 3)"),
                        moreMiB(builtSpins->afterThreeSpinsMiB - median(leastRest)), "≤ +10 MiB"});
        }
        if (bigSpins) {
            const std::string shownText = " ms: libjpeg's least work for the shown part (columns cut, 721 rows)";
            report.add({"CPU per spin step, every sector file a 4032 × 3024 photo tiled with the picture",
                        ms(bigSpins->cpuPerStepMs), Report::fixed(bigSpins->referenceMs, 2, shownText), times(bigSpins->ratio),
                        "≤ 1.3×"});
            report.add({"CPU per step of the least X11 client, those files", ms(bigFloorSpins->cpuPerStepMs),
                        Report::fixed(bigFloorSpins->referenceMs, 2, " ms: libjpeg's least work for the shown part"),
                        times(bigFloorSpins->ratio), ""});
            report.add({"peak memory (VmHWM) with those files", mib(bigSpins->peakMiB),
                        builtSpins ? Report::fixed(builtSpins->peakMiB, 1, " MiB: the built set") : NotMeasured,
                        builtSpins ? moreMiB(bigSpins->peakMiB - builtSpins->peakMiB) : "", "≤ +10 MiB"});
        }
        if (!gameRest.empty())
            report.add({"resident memory (VmRSS) at rest, half a second after the first frame (median of 3)",
                        mib(median(gameRest)), Report::fixed(median(leastRest), 1, " MiB: the least Qt window"),
                        moreMiB(median(gameRest) - median(leastRest)), "≤ +10 MiB"});
        if (starts)
            report.add({"exec to the first painted frame (median)", Report::fixed(median(starts->first), 1, " ms"),
                        Report::fixed(median(starts->second), 1, " ms: the least Qt program with such a window"),
                        times(median(starts->first) / median(starts->second)), "≤ 1.2×"});
        for (const FullScreenFigures &full : fullScreens) {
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
                        game.measured ? mib(game.afterThreeSpinsMiB) : NotMeasured,
                        Report::fixed(full.leastWindowMiB, 1, " MiB: the least Qt window of the screen's size, at rest"),
                        game.measured ? moreMiB(game.afterThreeSpinsMiB - full.leastWindowMiB) : "", "≤ +10 MiB"});
        }
        if (builtSpins) {
            report.note(Report::fixed(spacedBareMs, 2, " ms: the bare decode with a pause of 150 ms before each file, as the steps come."));
            std::string counts = "Per step, the built set: " + Report::fixed(builtSpins->faultsPerStep, 1, " page faults, ")
                                 + Report::fixed(builtSpins->switchesPerStep, 1, " context switches");
            if (bigSpins)
                counts += "; the 4032 × 3024 files: " + Report::fixed(bigSpins->faultsPerStep, 1, " page faults, ")
                          + Report::fixed(bigSpins->switchesPerStep, 1, " context switches");
            report.note(counts + ".");
        }
        report.note("The machine's load over the last minute: " + Report::fixed(loadBefore, 2, " at the start, ")
                    + Report::fixed(ProcStats::loadAverage(), 2, " at the end (the cores: ")
                    + std::to_string(std::thread::hardware_concurrency()) + ").");
        std::string heading = "The real programs on Xvfb, each figure beside its reference measured in this run (parts: "
                              + options.parts.join(QStringLiteral(", ")).toStdString() + "; "
                              + std::to_string(options.spins) + " spins each; medians over the spins";
        if (starts)
            heading += "; " + std::to_string(options.starts) + " starts each";
        if (builtSpins)
            heading += "; " + std::to_string(builtSpins->steps) + " steps of the built set";
        if (bigSpins)
            heading += ", " + std::to_string(bigSpins->steps) + " of the big photos";
        report.print(heading + "):");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_xbench: %s\n", e.what());
        return 1;
    }
    return 0;
}
