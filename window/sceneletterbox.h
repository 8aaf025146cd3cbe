#pragma once

#include <QPoint>
#include <QSize>

// The largest scale at which a scene of a designed size fits an area,
// keeping its aspect, and where it stands centred in it, with bands of the
// area on either side.
struct SceneLetterbox {
    double scale = 1;
    QPoint origin;

    // designed and area non-empty.
    static SceneLetterbox within(QSize area, QSize designed);
};
