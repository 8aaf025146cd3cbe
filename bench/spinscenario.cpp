#include "spinscenario.h"

#include "median.h"
#include "spinsession.h"

#include <algorithm>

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
    SpinSession session(screen, program);
    std::vector<double> referenceMs, ratios;
    for (int spin = 0; spin < spins && session.ready(); ++spin) {
        if (reference)
            referenceMs.push_back(reference());
        const std::optional<double> perStep = session.spin();
        if (perStep && reference && referenceMs.back() > 0)
            ratios.push_back(*perStep / referenceMs.back());
    }
    SpinFigures figures = session.figures();
    figures.referenceMs = median(referenceMs);
    figures.ratio = median(ratios);
    return figures;
}
