/*
 * Spins a program a given number of times and sums up its figures. Each turn runs the reference,
 * then the floor's spin, then the program's own, so that the three costs compared lie close in
 * time. The session gathers steps, beats and memory; the medians that need the other two are
 * filled in at the end.
 */
#include "spinscenario.h"

#include "median.h"
#include "spinsession.h"

#include <algorithm>

Beat SpinFigures::worstBeat() const
{
    Beat worst;
    for (const Beat &beat : beats) {
        // The two maxima may come from different spins.
        worst.worstMs = std::max(worst.worstMs, beat.worstMs);
        worst.meanMs = std::max(worst.meanMs, beat.meanMs);
    }
    return worst;
}

int SpinFigures::beatsHeld() const
{
    return int(std::count_if(beats.begin(), beats.end(), [](const Beat &beat) { return beat.held(); }));
}

SpinFigures measureSpins(BenchScreen &screen, const SpinProgram &program, int spins, const std::function<double()> &reference,
                         SpinSession *floor)
{
    SpinSession session(screen, program);
    std::vector<double> referenceMs, ratios, floorRatios;
    for (int spin = 0; spin < spins && session.ready(); ++spin) {
        if (reference)
            referenceMs.push_back(reference());
        const std::optional<double> floorMs = floor ? floor->spin() : std::nullopt;
        const std::optional<double> perStep = session.spin();
        if (perStep && reference && referenceMs.back() > 0)
            ratios.push_back(*perStep / referenceMs.back());
        if (perStep && floorMs && *floorMs > 0)
            floorRatios.push_back(*perStep / *floorMs);
    }
    SpinFigures figures = session.figures();
    figures.referenceMs = median(referenceMs);
    // A median of ratios, not a ratio of medians: costs 4, 6, 20 over references 2, 2, 10 give 2,
    // not 3.
    figures.ratio = median(ratios);
    figures.floorRatio = median(floorRatios);
    return figures;
}
