/*
 * Finds the measured programs in the build's folder and describes how to run them for a spin
 * measurement. ofBuild fills in the paths once; the three spin methods then combine a path with
 * the caller's folder and arguments, and gameSpins alone puts the wrapping command in front.
 */
#include "benchprograms.h"

#include "benchpictures.h"

#include <cstdlib>
#include <sstream>
#include <string>

BenchPrograms BenchPrograms::ofBuild(const QString &otherGame)
{
    const QString built = BenchPictures::builtFolder();
    BenchPrograms programs{built, otherGame.isEmpty() ? built + QStringLiteral("/wheelword1") : otherGame};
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


SpinProgram BenchPrograms::gameSpins(const QString &in, const QStringList &arguments) const
{
    // The point is the middle of a 289 × 41 area at 264, 624, which is 408.5, 644.5.
    SpinProgram spins{game, arguments, in, QStringLiteral("Form1"), QPointF(264 + 289 / 2.0, 624 + 41 / 2.0)};
    if (!gameWrap.isEmpty()) {
        spins.program = gameWrap.first();
        // With the wrap valgrind --tool=callgrind, valgrind becomes the program, and its arguments
        // are --tool=callgrind, the game's path and then the game's own arguments.
        spins.arguments = gameWrap.mid(1) + QStringList{game} + arguments;
        spins.quiet = std::chrono::seconds(20);
    }
    return spins;
}

SpinProgram BenchPrograms::leastSpins(const QString &in, const QStringList &arguments) const
{
    return {leastStepper, arguments, in, QStringLiteral("Steps"), QPointF(486, 360), 100};
}

SpinProgram BenchPrograms::floorSpins(const QString &in, const QStringList &arguments) const
{
    return {floorStepper, arguments, in, QStringLiteral("Floor"), QPointF(486, 360), 100};
}
