#pragma once

#include "cellrow.h"

#include <QRect>

class QPainter;

// Paints the letter board behind the window's cells: a bronze frame with ten
// tile recesses, one under each place a cell can stand. A word's cells cover
// its tiles; a shorter word leaves the rest as blank tiles, as on a studio
// board, so a seven-letter row looks as intended as a ten-letter one.
class TileRowPainter
{
public:
    enum { TileCount = CellRow::Count };

    // The place of cell 1 <= n <= TileCount.
    static constexpr QRect cellRect(int n) { return {CellRow::left(n), CellRow::Top, CellRow::Width, CellRow::Height}; }

    void paint(QPainter &painter) const;

private:
    void paintFrame(QPainter &painter) const;
    void paintRecess(QPainter &painter, const QRect &cell) const;
    void paintBlankTile(QPainter &painter, const QRect &cell) const;
};
