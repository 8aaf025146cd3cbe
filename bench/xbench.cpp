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
#include "benchfigures.h"
#include "benchoptions.h"
#include "benchpictures.h"
#include "benchprograms.h"
#include "benchscreen.h"
#include "benchtable.h"
#include "decodereference.h"
#include "procstats.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

// Runs the parts asked for, in their order.
BenchFigures measure(const BenchOptions &options, const BenchPrograms &bench)
{
    BenchFigures figures;
    figures.loadBefore = ProcStats::loadAverage();
    const QString built = bench.folder;
    const auto bare = [&] { return DecodeReference::bareMs(built, 2); };
    if (options.runs("start") || options.runs("rest") || options.runs("spins") || options.runs("big")) {
        BenchScreen screen(QSize(1280, 1024));
        if (options.runs("start"))
            figures.starts = measureStarts(screen, bench.game, bench.leastWindow, built, options.starts);
        if (options.runs("rest"))
            for (int run = 0; run < 3; ++run) {
                figures.gameRest.push_back(restingMiB(screen, bench.game, {}, built));
                figures.leastRest.push_back(restingMiB(screen, bench.leastWindow, {}, built));
            }
        if (options.runs("spins")) {
            if (figures.leastRest.empty())
                for (int run = 0; run < 3; ++run)
                    figures.leastRest.push_back(restingMiB(screen, bench.leastWindow, {}, built));
            figures.builtSpins = measureSpins(screen, bench.gameSpins(built), options.spins, bare);
            figures.spacedBareMs = DecodeReference::bareMs(built, 1, 150ms);
            figures.leastSpins = measureSpins(screen, bench.leastSpins(built), options.spins, bare);
            figures.floorSpins = measureSpins(screen, bench.floorSpins(built), options.spins, bare);
        }
        if (options.runs("big")) {
            const QString big = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
            const auto shownPart = [&] { return DecodeReference::shownPartMs(big, 2); };
            figures.bigSpins = measureSpins(screen, bench.gameSpins(big), options.spins, shownPart);
            figures.bigFloorSpins = measureSpins(screen, bench.floorSpins(big), options.spins, shownPart);
        }
    }
    if (options.runs("fullscreen"))
        for (QSize size : options.screens)
            figures.fullScreens.push_back(measureFullScreen(size, bench, options.spins));
    figures.loadAfter = ProcStats::loadAverage();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        const BenchOptions options = BenchOptions::parse(app.arguments());
        const BenchFigures figures = measure(options, BenchPrograms::ofBuild(options.game));
        std::string heading = "The real programs on Xvfb, each figure beside its reference measured in this run (parts: "
                              + options.parts.join(QStringLiteral(", ")).toStdString() + "; "
                              + std::to_string(options.spins) + " spins each; medians over the spins";
        if (figures.starts)
            heading += "; " + std::to_string(options.starts) + " starts each";
        if (figures.builtSpins)
            heading += "; " + std::to_string(figures.builtSpins->steps) + " steps of the built set";
        if (figures.bigSpins)
            heading += ", " + std::to_string(figures.bigSpins->steps) + " of the big photos";
        benchTable(figures).print(heading + "):");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_xbench: %s\n", e.what());
        return 1;
    }
    return 0;
}
