#include "tilerowpainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The dark rim of a recess, left visible round a cell. Two pixels keep the
// blank face off a cell's edges even when the window is drawn scaled.
constexpr int RecessRim = 2;
// The frame's rails round the row of recesses.
constexpr int RailTop = 9, RailBottom = 9, RailSide = 11;

QRectF frameRect()
{
    const QRect first = TileRowPainter::cellRect(1);
    const QRect last = TileRowPainter::cellRect(TileRowPainter::TileCount);
    return QRectF(QPointF(first.left() - RailSide, first.top() - RailTop),
                  QPointF(last.right() + 1 + RailSide, last.bottom() + 1 + RailBottom));
}

} // namespace

void TileRowPainter::paint(QPainter &painter) const
{
    painter.save();
    paintFrame(painter);
    for (int n = 1; n <= TileCount; ++n) {
        paintRecess(painter, cellRect(n));
        paintBlankTile(painter, cellRect(n));
    }
    painter.restore();
}

void TileRowPainter::paintFrame(QPainter &painter) const
{
    // Brushed bronze, lit from above like the wheel.
    const QRectF frame = frameRect();
    QLinearGradient bronze(frame.topLeft(), frame.bottomLeft());
    bronze.setColorAt(0.0, QColor(0xc8, 0x9c, 0x48));
    bronze.setColorAt(0.12, QColor(0x9a, 0x70, 0x28));
    bronze.setColorAt(0.88, QColor(0x6a, 0x48, 0x16));
    bronze.setColorAt(1.0, QColor(0x3e, 0x28, 0x08));
    painter.setPen(QPen(QColor(0x2a, 0x1a, 0x04), 2));
    painter.setBrush(bronze);
    painter.drawRoundedRect(frame, 7, 7);
    // A fine highlight along the top rail.
    painter.setPen(QPen(QColor(0xff, 0xe8, 0xa8, 150), 1));
    painter.drawLine(QPointF(frame.left() + 7, frame.top() + 2), QPointF(frame.right() - 7, frame.top() + 2));
}

void TileRowPainter::paintRecess(QPainter &painter, const QRect &cell) const
{
    // A dark bay, a little larger than the cell, its upper edge in shadow.
    const QRect bay = cell.adjusted(-RecessRim, -RecessRim, RecessRim, RecessRim);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x06, 0x05, 0x08));
    painter.drawRect(bay);
    // The lower lip of the bay catches the light.
    painter.setPen(QPen(QColor(0xe0, 0xb8, 0x68), 1));
    painter.drawLine(QPointF(bay.left() + 0.5, bay.bottom() + 1.5), QPointF(bay.right() + 0.5, bay.bottom() + 1.5));
}

void TileRowPainter::paintBlankTile(QPainter &painter, const QRect &cell) const
{
    // An unturned tile: plain, lit from behind, a shade of the stage's blue.
    const QRectF face = QRectF(cell).adjusted(1, 1, -1, -1);
    QLinearGradient glow(face.topLeft(), face.bottomLeft());
    glow.setColorAt(0.0, QColor(0x3a, 0x62, 0x9a));
    glow.setColorAt(0.5, QColor(0x24, 0x44, 0x78));
    glow.setColorAt(1.0, QColor(0x18, 0x2c, 0x52));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRect(face);

    // A bevel: a light upper and left edge, a dark lower and right edge.
    painter.setPen(QPen(QColor(0x7a, 0xa4, 0xd8), 1.5));
    painter.drawLine(QPointF(face.left() + 1, face.top() + 1), QPointF(face.right() - 1, face.top() + 1));
    painter.drawLine(QPointF(face.left() + 1, face.top() + 1), QPointF(face.left() + 1, face.bottom() - 1));
    painter.setPen(QPen(QColor(0x0a, 0x14, 0x2a), 1.5));
    painter.drawLine(QPointF(face.left() + 1, face.bottom() - 1), QPointF(face.right() - 1, face.bottom() - 1));
    painter.drawLine(QPointF(face.right() - 1, face.top() + 1), QPointF(face.right() - 1, face.bottom() - 1));

    // A soft sheen across the upper half, as on a glazed tile.
    QLinearGradient sheen(face.topLeft(), QPointF(face.left(), face.center().y()));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 40));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawRect(face.adjusted(2, 2, -2, -face.height() / 2));
}
