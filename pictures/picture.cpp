/*
 * Rounds the scaled size down: 5 pixels at scale 1.5 cover 7, not 8.
 */
#include "picture.h"

#include <cmath>

Picture::~Picture() = default;

QRect Picture::coveredRect(qreal scale) const
{
    const QRect shown = shownRect();
    return QRect(0, 0, int(std::floor(shown.width() * scale)), int(std::floor(shown.height() * scale)));
}
