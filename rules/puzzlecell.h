#pragma once

#include <string>

// One letter cell of the board: covered ("?") until uncovered, then its
// letter for good.
struct PuzzleCell {
    int number = 0;  // 1 <= number <= the board's size, left to right
    std::string letter;
    bool uncovered = false;

    std::string shownText() const { return uncovered ? letter : "?"; }
};
