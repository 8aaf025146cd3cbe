#pragma once

#include <QRect>

class QPainter;

// Paints the letter board behind the window's cells: a bronze frame with ten
// tile recesses, one under each place a cell can stand. A word's cells cover
// its tiles; a shorter word leaves the rest as blank tiles, as on a studio
// board, so a seven-letter row looks as intended as a ten-letter one.
class TileRowPainter
{
public:
    // Where the window puts its cells (pixels at scale 1).
    enum { TileCount = 10, Left = 80, Top = 88, Pitch = 72, TileWidth = 65, TileHeight = 81 };

    // The place of cell 1 <= n <= TileCount.
    static constexpr QRect cellRect(int n) { return {Left + Pitch * (n - 1), Top, TileWidth, TileHeight}; }

    void paint(QPainter &painter) const;

private:
    void paintFrame(QPainter &painter) const;
    void paintRecess(QPainter &painter, const QRect &cell) const;
    void paintBlankTile(QPainter &painter, const QRect &cell) const;
};
