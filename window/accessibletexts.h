#pragma once

#include "puzzlecell.h"

#include <QString>

#include <string>

// What a screen reader reads for the window's controls where their text
// alone would not tell a listener enough.
namespace AccessibleTexts {

// The wheel picture's name.
QString wheelName();

// "Буква 3 из 10: закрыта", then "Буква 3 из 10: О" once uncovered.
QString cellName(const PuzzleCell &cell, int cellCount);

// Which sector the picture at picturePath shows, from the sector's message:
// "Сектор «120»".
QString sectorDescription(const std::string &picturePath);

// The built-in board picture, shown before any sector picture.
QString boardDescription();

} // namespace AccessibleTexts
