/*
 * Runs the full-screen measurements for one screen size, one after another on one private display,
 * and gathers the figures.
 */
#include "fullscreenscenario.h"

#include "benchprograms.h"
#include "benchscreen.h"
#include "startscenarios.h"

FullScreenFigures measureFullScreen(QSize screen, const BenchPrograms &programs, int spins)
{
    FullScreenFigures figures;
    figures.screen = screen;
    BenchScreen bench(screen);
    const QStringList fullScreen{QStringLiteral("--full-screen")};
    // These three run before the window manager starts, as it then stays for the rest of the
    // display's life.
    figures.floor = measureSpins(bench, programs.floorSpins(programs.folder, fullScreen), spins);
    figures.least = measureSpins(bench, programs.leastSpins(programs.folder, fullScreen), spins);
    figures.leastWindowMiB = restingMiB(bench, programs.leastWindow, fullScreen, programs.folder);
    // A window asks the window manager for full screen.
    bench.manageWindows();
    // The game gets no --full-screen argument; the flag set below asks the measurement to bring it
    // to full screen instead.
    SpinProgram game = programs.gameSpins(programs.folder);
    game.fullScreen = true;
    figures.game = measureSpins(bench, game, spins);
    return figures;
}
