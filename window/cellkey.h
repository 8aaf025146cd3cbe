#pragma once

class PuzzleBoard;
class QKeyEvent;

// Which cell a key opens, so that the whole game plays from the keyboard:
// the digits 1 to 9, on the main row or the keypad, open the cell at that
// position and 0 the tenth; a letter, in either case, opens the first cell
// that holds it, which uncovers all of them as a click does.
class CellKey {
public:
    // The number of the cell the key opens on board, or 0 for none: a digit
    // past the last cell, a letter not in the word, any other key, and any
    // key held with Ctrl, Alt or Meta, which belong to the desktop.
    static int cellFor(const QKeyEvent &event, const PuzzleBoard &board);
};
