/*
 * Builds the Russian phrases for the wheel, the letter cells and the picture from the data passed
 * in, keeping no state. Sector texts come from looking the picture's path up in wheelOrder.
 */
#include "accessibletexts.h"

#include "wheelorder.h"

#include <algorithm>

namespace AccessibleTexts {

QString wheelName()
{
    return QStringLiteral("Барабан");
}

QString cellName(const PuzzleCell &cell, int cellCount)
{
    const QString shown = cell.uncovered ? QString::fromStdString(cell.letter) : QStringLiteral("закрыта");
    // The letter goes in last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("Буква %1 из %2: %3").arg(cell.number).arg(cellCount).arg(shown);
}

QString sectorDescription(const std::string &picturePath)
{
    const auto sector = std::find_if(wheelOrder.begin(), wheelOrder.end(),
                                     [&](const WheelSector &s) { return s.picture == picturePath; });
    // A picture that belongs to no sector is described by its path.
    if (sector == wheelOrder.end())
        return QString::fromStdString(picturePath);
    return QStringLiteral("Сектор «%1»").arg(QString::fromUtf8(sector->message.data(), qsizetype(sector->message.size())));
}

QString boardDescription()
{
    return QStringLiteral("Игровое поле");
}

} // namespace AccessibleTexts
