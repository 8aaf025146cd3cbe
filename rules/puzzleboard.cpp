/*
 * Numbers the puzzle's letters from 1 as covered cells and uncovers them by letter. Lookups go
 * through one range check.
 */
#include "puzzleboard.h"

#include <stdexcept>
#include <string>

PuzzleBoard::PuzzleBoard(const Puzzle &puzzle)
{
    int number = 1;
    for (const std::string &letter : puzzle.letters)
        cells.push_back({number++, letter, false});
}

const PuzzleCell &PuzzleBoard::cell(int n) const
{
    if (n < 1 || n > size())
        throw std::out_of_range("cell " + std::to_string(n) + " is not on a board of " + std::to_string(size()) + " cells");
    return cells[n - 1];
}

std::vector<PuzzleCell> PuzzleBoard::reveal(int n)
{
    // cell() throws on a bad n before a cell changes. Cells already uncovered are returned again,
    // as copies.
    const std::string letter = cell(n).letter;
    std::vector<PuzzleCell> revealed;
    for (PuzzleCell &c : cells) {
        if (c.letter == letter) {
            c.uncovered = true;
            revealed.push_back(c);
        }
    }
    return revealed;
}
