#pragma once

#include <QPoint>
#include <QSize>

// The largest scale at which a scene of a designed size fits an area,
// keeping its aspect, and where it stands centred in it.
struct SceneFit {
    double scale = 1;
    QPoint origin;

    // designed and area non-empty.
    static SceneFit within(QSize area, QSize designed);
};
