/*
 * Draws the wheel with QPainter from back to front, later layers covering parts of earlier ones.
 * Sectors and rim are drawn as a flat circle about the origin and put in place by a transform,
 * tilted for the board or face-on for the icon. Bulbs and labels are instead placed one by one
 * with the matching ellipse formula, so that the tilt does not squash them. One angle rule turns
 * sectors, pegs, bulbs and labels together, and the sectors' order and colours come from
 * wheelOrder.
 */
#include "wheelpainter.h"

#include "tilerowpainter.h"
#include "wheelorder.h"

#include <QConicalGradient>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

constexpr double FaceEdge = 0.91;  // where the painted sectors meet the rim
constexpr double HubEdge = 0.21;
constexpr double LabelRadius = 0.65;

const QColor Gold(0xe8, 0xc0, 0x5a);
const QColor DarkGold(0x7a, 0x52, 0x14);

// QColor ignores the alpha byte of a QRgb, so a plain 0xRRGGBB value gives an opaque colour.
QColor faceColour(const WheelSector &sector) { return QColor(QRgb(sector.colour)); }

// The hub's gold cap with its blue jewel, centred at top.
void paintHubCap(QPainter &painter, QPointF top, double rx, double ry)
{
    QRadialGradient cap(top.x() - rx * 0.3, top.y() - ry * 0.4, rx * 1.2);
    cap.setColorAt(0.0, QColor(0xff, 0xf6, 0xd0));
    cap.setColorAt(0.4, QColor(0xe0, 0xb0, 0x48));
    cap.setColorAt(1.0, QColor(0x7a, 0x50, 0x10));
    painter.setPen(QPen(DarkGold, 2));
    painter.setBrush(cap);
    painter.drawEllipse(top, rx, ry);

    QRadialGradient jewel(top.x() - 6, top.y() - 4, rx * 0.5);
    jewel.setColorAt(0.0, QColor(0x9a, 0xc8, 0xff));
    jewel.setColorAt(1.0, QColor(0x10, 0x28, 0x78));
    painter.setPen(QPen(QColor(0xff, 0xe8, 0xa0), 2));
    painter.setBrush(jewel);
    painter.drawEllipse(top, rx * 0.45, ry * 0.45);
}

} // namespace

QImage WheelPainter::paintBoard() const
{
    return paintSector(0);
}

QImage WheelPainter::paintSector(int position) const
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A new QImage holds undefined pixels, so the stage, which fills the whole picture, has to
    // come first.
    paintStage(painter);
    TileRowPainter().paint(painter);
    paintSide(painter);
    // Order matters from here: face and rim hide the upper part of the side, the bulbs sit on the
    // rim, and the hub covers the point where the dividers meet.
    paintFace(painter, position, boardFrame());
    paintRim(painter, boardFrame());
    paintBulbs(painter, position);
    paintLabels(painter, position);
    paintHub(painter);
    paintPointer(painter);
    return image;
}

QImage WheelPainter::paintIcon(int size) const
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flat wheel and the pointer above it span 640 units of the square.
    const double scale = size / 640.0;
    // Qt applies the translation first, then the scale: at size 64 the scale is 0.1 and the
    // wheel's centre lands at (32, 32.5).
    const QTransform frame = QTransform::fromScale(scale, scale).translate(320, 325);
    paintFace(painter, 0, frame);
    paintRim(painter, frame);

    painter.save();
    painter.setTransform(frame, true);
    paintHubCap(painter, QPointF(0, 0), RadiusX * HubEdge, RadiusX * HubEdge);
    painter.restore();

    // The board's pointer, raised with the far rim, which is no longer seen at an angle.
    const double raised = 0.86 * (RadiusX - RadiusY);
    // On the tilted board the tip is 0.86 * RadiusY above the centre; the extra lift puts it 0.86
    // * RadiusX above the centre of the round wheel. The factor has to match tipY in paintPointer.
    painter.setTransform(QTransform::fromTranslate(-CentreX, -CentreY - raised) * frame);
    paintPointer(painter);
    return image;
}

// Maps the flat circle of radius RadiusX onto the tilted ellipse. The scale acts first, so (0,
// -RadiusX) goes to (CentreX, CentreY - RadiusY). It must agree with project, or bulbs and labels
// leave their sectors.
QTransform WheelPainter::boardFrame()
{
    return QTransform::fromTranslate(CentreX, CentreY).scale(1.0, RadiusY / RadiusX);
}

// Gives the middle of a sector in degrees, counter-clockwise from the right, as
// QPainterPath::arcTo counts them. The sector whose index equals position gets 90, the far side
// under the pointer, and higher indices follow clockwise. At 22.5 degrees a sector, position 3
// puts index 4 at 67.5 and index 2 at 112.5. The result is not wrapped and may lie outside 0 to
// 360.
double WheelPainter::sectorAngle(int index, int position)
{
    return 90.0 - (index - position) * SectorDegrees;
}

// Places a point of the face on the board: r is a fraction of the radius, and the sine is
// subtracted because y grows downwards. r = 1 at 90 degrees gives the top of the far rim,
// (CentreX, CentreY - RadiusY).
QPointF WheelPainter::project(double r, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {CentreX + r * RadiusX * std::cos(radians), CentreY - r * RadiusY * std::sin(radians)};
}

void WheelPainter::paintStage(QPainter &painter) const
{
    painter.fillRect(0, 0, Width, Height, QColor(0x08, 0x07, 0x0e));
    // A soft spotlight on the wheel; it fades out before the status line.
    QRadialGradient spot(CentreX, CentreY - 20, 470);
    spot.setColorAt(0.0, QColor(0x3a, 0x30, 0x5c));
    spot.setColorAt(0.55, QColor(0x1a, 0x15, 0x2c));
    spot.setColorAt(1.0, QColor(0x08, 0x07, 0x0e));
    painter.fillRect(0, 0, Width, Height, spot);

    // The wheel's shadow on the studio floor.
    QRadialGradient shadow(0, 0, 1);
    // Object mode measures the gradient in the ellipse's own bounding box, so it flattens with the
    // ellipse and fades out exactly at its edge.
    shadow.setCoordinateMode(QGradient::ObjectMode);
    shadow.setCenter(0.5, 0.5);
    shadow.setFocalPoint(0.5, 0.5);
    shadow.setRadius(0.5);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 190));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(CentreX, CentreY + SideDepth + 22), RadiusX * 1.08, RadiusY * 1.08);
}

void WheelPainter::paintSide(QPainter &painter) const
{
    // The near half of the wheel's edge, a band of dark gold below the face.
    QPainterPath side;
    side.addEllipse(QPointF(CentreX, CentreY + SideDepth), RadiusX, RadiusY);
    side.addRect(CentreX - RadiusX, CentreY, 2 * RadiusX, SideDepth);
    // The winding rule joins ellipse and rectangle, and simplified() below leaves one outline, so
    // the pen draws no seam where they overlap.
    side.setFillRule(Qt::WindingFill);
    QLinearGradient metal(CentreX - RadiusX, 0, CentreX + RadiusX, 0);
    metal.setColorAt(0.0, QColor(0x3a, 0x24, 0x08));
    metal.setColorAt(0.35, QColor(0xb0, 0x80, 0x2a));
    metal.setColorAt(0.5, QColor(0xe0, 0xb8, 0x60));
    metal.setColorAt(0.7, QColor(0x9a, 0x6c, 0x20));
    metal.setColorAt(1.0, QColor(0x30, 0x1e, 0x06));
    painter.setPen(QPen(QColor(0x2a, 0x1a, 0x04), 2));
    painter.setBrush(metal);
    painter.drawPath(side.simplified());

    // A row of small lamps round the edge.
    painter.setPen(Qt::NoPen);
    // From 195 to 345 degrees in steps of 7.5, the near half without its ends; i = 12 is the
    // front, at 270. No position enters here, so these lamps stay put while the wheel turns.
    for (int i = 2; i < 23; ++i) {
        const double radians = std::numbers::pi * (1.0 + i / 24.0);
        const QPointF lamp(CentreX + RadiusX * 0.985 * std::cos(radians),
                           CentreY + SideDepth * 0.55 - RadiusY * std::sin(radians));
        QRadialGradient glow(lamp, 6);
        glow.setColorAt(0.0, QColor(255, 250, 225));
        glow.setColorAt(0.45, QColor(255, 210, 90, 200));
        glow.setColorAt(1.0, QColor(255, 170, 30, 0));
        painter.setBrush(glow);
        painter.drawEllipse(lamp, 6.0, 6.0);
    }
}

void WheelPainter::paintFace(QPainter &painter, int position, const QTransform &frame) const
{
    painter.save();
    painter.setTransform(frame, true);
    const double radius = RadiusX * FaceEdge;
    const QRectF bounds(-radius, -radius, 2 * radius, 2 * radius);

    for (int index = 0; index < SectorCount; ++index) {
        QPainterPath sector;
        sector.moveTo(0, 0);
        // arcTo first draws a line from the centre to the start of the arc, so closing the path
        // gives a pie slice. Starting half a sector early centres it: 78.75 to 101.25 for a
        // 22.5-degree sector at 90.
        sector.arcTo(bounds, sectorAngle(index, position) - SectorDegrees / 2, SectorDegrees);
        sector.closeSubpath();
        const QColor colour = faceColour(wheelOrder[index]);
        QRadialGradient paint(0, 0, radius);
        paint.setColorAt(0.0, colour.darker(190));
        paint.setColorAt(0.55, colour.darker(115));
        paint.setColorAt(1.0, colour.lighter(125));
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint);
        painter.drawPath(sector);
    }

    // Gold dividers between the sectors.
    painter.setPen(QPen(Gold, 4));
    for (int index = 0; index < SectorCount; ++index) {
        const double radians = (sectorAngle(index, position) + SectorDegrees / 2) * std::numbers::pi / 180.0;
        painter.drawLine(QPointF(0, 0), QPointF(radius * std::cos(radians), -radius * std::sin(radians)));
    }

    // Studio light from the upper left, falling off towards the front.
    QLinearGradient light(-radius, -radius, radius, radius);
    light.setColorAt(0.0, QColor(255, 255, 255, 70));
    light.setColorAt(0.5, QColor(255, 255, 255, 0));
    light.setColorAt(1.0, QColor(0, 0, 0, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(bounds);

    // The raised rim casts a thin shadow onto the face's edge.
    QRadialGradient edge(0, 0, radius);
    edge.setColorAt(0.86, QColor(0, 0, 0, 0));
    edge.setColorAt(1.0, QColor(0, 0, 0, 120));
    painter.setBrush(edge);
    painter.drawEllipse(bounds);

    // A gloss of varnish catching the spotlight on the far half.
    QRadialGradient sheen(-radius * 0.25, -radius * 0.45, radius * 0.7);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(sheen);
    painter.drawEllipse(bounds);

    // Metal pegs at the ends of the dividers, where the flapper would catch.
    for (int index = 0; index < SectorCount; ++index) {
        const double radians = (sectorAngle(index, position) + SectorDegrees / 2) * std::numbers::pi / 180.0;
        const QPointF peg(radius * 0.955 * std::cos(radians), -radius * 0.955 * std::sin(radians));
        QRadialGradient steel(peg - QPointF(3, 6), 14);
        steel.setColorAt(0.0, QColor(255, 255, 255));
        steel.setColorAt(0.5, QColor(0xb8, 0xbc, 0xc8));
        steel.setColorAt(1.0, QColor(0x40, 0x44, 0x50));
        painter.setPen(QPen(QColor(0x20, 0x20, 0x28), 1.5));
        painter.setBrush(steel);
        painter.drawEllipse(peg, 8.0, 8.0);
    }
    painter.restore();
}

void WheelPainter::paintRim(QPainter &painter, const QTransform &frame) const
{
    painter.save();
    painter.setTransform(frame, true);
    // The path's default odd-even rule leaves the inner circle open; with a winding fill the rim
    // would cover the face.
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), RadiusX, RadiusX);
    ring.addEllipse(QPointF(0, 0), RadiusX * FaceEdge, RadiusX * FaceEdge);
    // Bands of light and dark gold round the ring read as polished metal.
    QConicalGradient metal(0, 0, 120);
    const QColor stops[] = {QColor(0xff, 0xf0, 0xb0), QColor(0xb8, 0x86, 0x2b), QColor(0xf0, 0xcc, 0x6a),
                            QColor(0x8a, 0x5a, 0x12), QColor(0xff, 0xe4, 0x90), QColor(0xa0, 0x70, 0x20)};
    const int count = int(std::size(stops));
    // One stop more than there are colours: i = 6 puts the first colour at 1.0 again, so the bands
    // close without a seam.
    for (int i = 0; i <= count; ++i)
        metal.setColorAt(double(i) / count, stops[i % count]);
    painter.setPen(QPen(DarkGold, 2));
    painter.setBrush(metal);
    painter.drawPath(ring);
    painter.restore();
}

void WheelPainter::paintBulbs(QPainter &painter, int position) const
{
    // One bulb at every divider and one in the middle of every sector; they
    // turn with the wheel.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2 * SectorCount; ++i) {
        // Even i falls in the middle of a sector, odd i on a divider.
        const double degrees = sectorAngle(0, position) + i * SectorDegrees / 2;
        const QPointF centre = project((1.0 + FaceEdge) / 2, degrees);
        QRadialGradient glow(centre, 9);
        glow.setColorAt(0.0, QColor(255, 255, 240));
        glow.setColorAt(0.35, QColor(255, 236, 150));
        glow.setColorAt(0.6, QColor(255, 200, 60, 160));
        glow.setColorAt(1.0, QColor(255, 180, 40, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, 9.0, 9.0);
    }
}

void WheelPainter::paintLabels(QPainter &painter, int position) const
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    for (int index = 0; index < SectorCount; ++index) {
        const WheelSector &face = wheelOrder[index];
        // A Cyrillic letter takes two bytes in UTF-8 but one QChar, so the size test below has to
        // count in the QString.
        const QString label = QString::fromUtf8(face.label.data(), qsizetype(face.label.size()));
        const double degrees = sectorAngle(index, position);
        const QPointF centre = project(LabelRadius, degrees);
        // Nearer sectors are printed larger, as the camera sees them, and the
        // thin sectors at the sides smaller, so every label stays inside.
        const double radians = degrees * std::numbers::pi / 180.0;
        // Runs from 0 at the far rim to 1 at the near rim; at LabelRadius it stays between 0.175
        // and 0.825.
        const double nearness = (centre.y() - (CentreY - RadiusY)) / (2 * RadiusY);
        const double room = 0.78 + 0.22 * std::abs(std::sin(radians));
        // A one-character label gets (42 + 1.4) * 1, rounded to 43 pixels, under the pointer, 49
        // at the front and 46 * 0.78, rounded to 36, at the sides.
        font.setPixelSize(int(std::lround(((label.size() == 1 ? 42 : 34) + 8 * nearness) * room)));

        QPainterPath text;
        text.addText(0, 0, font, label);
        // Squashed a little in height: the labels lie on the tilted face.
        text = QTransform::fromScale(1.0, 0.85).map(text);
        // Measured after the squash and centred by its ink, not its baseline, so labels of
        // different shapes sit on the same radius.
        const QRectF box = text.boundingRect();
        text.translate(centre - box.center());

        // Lightness is the mean of the largest and smallest channel: 0xf2b411 gives about 129 and
        // takes red ink with a pale outline, 0xc8142d gives 110 and takes white ink with a dark
        // one.
        const bool darkInk = QColor(QRgb(face.colour)).lightness() > 120;
        painter.setPen(QPen(darkInk ? QColor(255, 250, 220, 200) : QColor(0, 0, 0, 200), 4,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The outline goes first, so the fill covers the inner half of the 4-pixel stroke and the
        // glyphs keep their full weight.
        painter.drawPath(text);
        painter.setPen(Qt::NoPen);
        painter.setBrush(darkInk ? QColor(0x9a, 0x10, 0x18) : QColor(255, 255, 255));
        painter.drawPath(text);
    }
}

void WheelPainter::paintHub(QPainter &painter) const
{
    const double rx = RadiusX * HubEdge, ry = RadiusY * HubEdge, height = 12;
    const QPointF base(CentreX, CentreY), top(CentreX, CentreY - height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x30, 0x0a));
    painter.drawEllipse(base, rx, ry);
    // With the base ellipse this forms the hub's wall, which the cap then closes 12 pixels up.
    painter.drawRect(QRectF(CentreX - rx, CentreY - height, 2 * rx, height));
    paintHubCap(painter, top, rx, ry);
}

void WheelPainter::paintPointer(QPainter &painter) const
{
    // A green arrow standing above the far rim, its tip on the sector below.
    const double tipY = CentreY - RadiusY * 0.86;
    // The tip reaches into the face, whose edge is at 0.91, while the top stands 26 pixels above
    // the far rim.
    const double topY = CentreY - RadiusY - 26;
    const double half = 22;
    QPainterPath arrow;
    arrow.moveTo(CentreX - half, topY);
    arrow.lineTo(CentreX + half, topY);
    arrow.lineTo(CentreX + half, topY + 18);
    arrow.lineTo(CentreX, tipY);
    arrow.lineTo(CentreX - half, topY + 18);
    arrow.closeSubpath();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawPath(arrow.translated(4, 5));

    QLinearGradient green(CentreX - half, 0, CentreX + half, 0);
    green.setColorAt(0.0, QColor(0x7c, 0xf0, 0x8a));
    green.setColorAt(0.45, QColor(0x22, 0xc0, 0x44));
    green.setColorAt(1.0, QColor(0x0a, 0x6a, 0x22));
    painter.setPen(QPen(QColor(0x04, 0x3a, 0x12), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(green);
    painter.drawPath(arrow);

    QRadialGradient mount(CentreX - 3, topY - 3, 9);
    mount.setColorAt(0.0, QColor(0xff, 0xf6, 0xd0));
    mount.setColorAt(1.0, DarkGold);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mount);
    painter.drawEllipse(QPointF(CentreX, topY), 8.0, 6.0);
}
