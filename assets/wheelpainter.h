#pragma once

#include "wheelorder.h"

#include <QImage>
#include <QPointF>
#include <QTransform>

class QPainter;

// Paints the studio wheel, seen at an angle, on a dark stage, with the letter
// board behind the game's cells. The game lays its status line and spin
// button over the picture, so those areas are left as calm, plain background.
class WheelPainter
{
public:
    enum { Width = 960, Height = 720 };
    static constexpr int SectorCount = int(wheelOrder.size());

    static constexpr double SectorDegrees = 360.0 / SectorCount;
    static constexpr double CentreX = 640, CentreY = 458;
    static constexpr double RadiusX = 300, RadiusY = 140;  // seen at an angle
    static constexpr double SideDepth = 24;                // the rim's thickness

    // The wheel with the sector at wheel position 0 <= position < 16 under the pointer.
    QImage paintSector(int position) const;
    // The wheel at rest, as the game opens: the + sector under the pointer.
    QImage paintBoard() const;
    // The game's icon: the same wheel seen face on, with its pointer, on a
    // transparent square of size x size pixels.
    QImage paintIcon(int size) const;

private:
    void paintStage(QPainter &painter) const;
    void paintSide(QPainter &painter) const;
    // frame maps the flat wheel, centred at 0,0 with radius RadiusX, onto the picture.
    void paintFace(QPainter &painter, int position, const QTransform &frame) const;
    void paintRim(QPainter &painter, const QTransform &frame) const;
    void paintBulbs(QPainter &painter, int position) const;
    void paintLabels(QPainter &painter, int position) const;
    void paintHub(QPainter &painter) const;
    void paintPointer(QPainter &painter) const;

    // Degrees, counter-clockwise from 3 o'clock, of sector index's middle
    // when the sector at position stands under the pointer at 12 o'clock.
    static double sectorAngle(int index, int position);
    // Where a point of the flat wheel, at radius fraction r and angle degrees, lands on screen.
    static QPointF project(double r, double degrees);
    // The flat wheel seen at the board's angle.
    static QTransform boardFrame();
};
