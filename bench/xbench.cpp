// The real programs on a private X server (Xvfb), measured as a new user
// would meet them, each figure beside its reference measured in the same
// run. Its parts, run in this order:
// - start: exec to the first painted frame of wheelword1 against the least
//   Qt program with the same kind of window (wheelword_minimal_qt);
// - rest: the resident memory of the two at rest;
// - spins: the CPU time of wheelword1 per spin step over real spins,
//   against a bare libjpeg decode of the same files in this process and the
//   least X11 client that shows them (wheelword_minimal_x11); the beat of its
//   steps; its resident memory after three spins against the least Qt
//   window's;
// - big: the same over 4032 × 3024 photos textured all over, against
//   libjpeg's least work for the part the window shows;
// - fullscreen: at each screen size, the scene scaled to the largest size
//   that fits, the game against the least X11 client that puts only what
//   changed, each of the game's spins beside one of the client's just
//   before it on a second server (and the same client putting whole
//   pictures): CPU per step, beat and memory.
//
//   wheelword_xbench [--only PART,...] [--starts N] [--spins N]
//                    [--screens WxH,...] [--game PATH]
#include "benchfigures.h"
#include "benchpictures.h"
#include "benchscreen.h"
#include "benchtable.h"
#include "procstats.h"
#include "spinsession.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

struct Options {
    QStringList parts;
    int starts = 15;
    int spins = 8;
    QList<QSize> screens;
    QString game;
    bool runs(const char *part) const { return parts.contains(QLatin1String(part)); }
};

Options parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    const QStringList parts{"start", "rest", "spins", "big", "fullscreen"};
    const QCommandLineOption only("only", "The parts to run: " + parts.join(u','), "parts", parts.join(u','));
    const QCommandLineOption starts("starts", "Starts of each program.", "n", "15");
    const QCommandLineOption spins("spins", "Spins of each program.", "n", "8");
    const QCommandLineOption screens("screens", "The full-screen sizes.", "WxH,...", "1920x1080,3840x2160");
    const QCommandLineOption game("game", "Another build of wheelword1.", "path", QString(WHEELWORD_PROGRAM_DIR) + "/wheelword1");
    parser.addHelpOption();
    parser.addOptions({only, starts, spins, screens, game});
    parser.process(app);
    Options options{parser.value(only).split(u','), parser.value(starts).toInt(), parser.value(spins).toInt(), {},
                    parser.value(game)};
    for (const QString &part : options.parts)
        if (!parts.contains(part))
            throw std::runtime_error("no part " + part.toStdString());
    for (const QString &size : parser.value(screens).split(u',')) {
        const QStringList sides = size.split(u'x');
        if (sides.size() != 2 || sides[0].toInt() <= 0 || sides[1].toInt() <= 0)
            throw std::runtime_error("a screen is WIDTHxHEIGHT, not " + size.toStdString());
        options.screens.push_back(QSize(sides[0].toInt(), sides[1].toInt()));
    }
    return options;
}

const QString Folder = QStringLiteral(WHEELWORD_PROGRAM_DIR);
const QString LeastWindow = Folder + QStringLiteral("/wheelword_minimal_qt");

SpinProgram gameSpins(const Options &options, const QString &in)
{
    const QRectF button(264, 624, 289, 41);
    return {options.game, {}, in, QStringLiteral("Form1"), button.center(), button};
}

SpinProgram floorSpins(const QString &in, const QStringList &arguments = {})
{
    return {Folder + QStringLiteral("/wheelword_minimal_x11"), arguments, in, QStringLiteral("Floor"), QPointF(486, 360), {}, 100};
}

FullScreenFigures measureFullScreen(QSize size, const Options &options)
{
    FullScreenFigures figures;
    figures.screen = size;
    BenchScreen screen(size);
    const QString fullScreen = QStringLiteral("--full-screen");
    figures.wholeFloor = measureSpins(screen, floorSpins(Folder, {fullScreen}), options.spins);
    figures.leastWindowMiB = restingMiB(screen, LeastWindow, {fullScreen}, Folder);
    // The floor the game is held to, on a screen of its own.
    BenchScreen floorScreen(size);
    SpinSession changedFloor(floorScreen, floorSpins(Folder, {fullScreen, QStringLiteral("--changed-only")}));
    // A window asks the window manager for full screen.
    screen.manageWindows();
    SpinProgram game = gameSpins(options, Folder);
    game.fullScreen = true;
    figures.game = measureSpins(screen, game, options.spins, {}, &changedFloor);
    figures.changedFloor = changedFloor.figures();
    return figures;
}

// Runs the parts asked for, in their order.
BenchFigures measure(const Options &options)
{
    BenchFigures figures;
    figures.loadBefore = ProcStats::loadAverage();
    if (options.runs("start") || options.runs("rest") || options.runs("spins") || options.runs("big")) {
        BenchScreen screen(QSize(1280, 1024));
        if (options.runs("start"))
            figures.starts = measureStarts(screen, options.game, LeastWindow, Folder, options.starts);
        for (int run = 0; run < 3 && (options.runs("rest") || options.runs("spins")); ++run) {
            if (options.runs("rest"))
                figures.gameRest.push_back(restingMiB(screen, options.game, {}, Folder));
            figures.leastRest.push_back(restingMiB(screen, LeastWindow, {}, Folder));
        }
        if (options.runs("spins")) {
            const auto bare = [] { return BenchPictures::decodeMs(Folder, 2, JpegReader::Whole); };
            // The X11 floor on a screen of its own, a spin before each of the game's.
            BenchScreen floorScreen(screen.size());
            SpinSession floor(floorScreen, floorSpins(Folder));
            figures.builtSpins = measureSpins(screen, gameSpins(options, Folder), options.spins, bare, &floor);
            figures.floorSpins = floor.figures();
        }
        if (options.runs("big")) {
            const QString big = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
            const auto shownPart = [&] { return BenchPictures::decodeMs(big, 2, JpegReader::Shown); };
            figures.bigSpins = measureSpins(screen, gameSpins(options, big), options.spins, shownPart);
        }
    }
    if (options.runs("fullscreen"))
        for (QSize size : options.screens)
            figures.fullScreens.push_back(measureFullScreen(size, options));
    figures.loadAfter = ProcStats::loadAverage();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        const Options options = parse(app);
        const BenchFigures figures = measure(options);
        std::string heading = "The real programs on Xvfb, each figure beside its reference measured in this run (parts: "
                              + options.parts.join(QStringLiteral(", ")).toStdString() + "; "
                              + std::to_string(options.spins) + " spins each; medians over the spins, CPU per step from each spin's first step to the one before its last";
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
