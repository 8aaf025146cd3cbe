#pragma once

#include "puzzle.h"
#include "puzzlecell.h"

#include <vector>

// The row of cells that hides one edition's word. Uncovering a cell uncovers
// every cell that holds the same letter.
class PuzzleBoard {
public:
    explicit PuzzleBoard(const Puzzle &puzzle);

    int size() const { return static_cast<int>(cells.size()); }

    // Uncovers cell n and every cell with its letter; returns those cells.
    // 1 <= n <= size(); anything else throws std::out_of_range.
    std::vector<PuzzleCell> reveal(int n);

    // 1 <= n <= size()
    const PuzzleCell &cell(int n) const;

private:
    std::vector<PuzzleCell> cells;
};
