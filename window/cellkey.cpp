#include "cellkey.h"

#include "puzzleboard.h"

#include <QKeyEvent>

namespace {

int cellForDigit(int key, int cellCount)
{
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return 0;
    const int n = key == Qt::Key_0 ? 10 : key - Qt::Key_0;
    return n <= cellCount ? n : 0;
}

// The letter typed, as the board holds its letters: in capitals. The text
// says which letter the layout gave; the key code stands in where a
// platform sends no text.
QString typedLetter(const QKeyEvent &event)
{
    QString text = event.text();
    if (text.isEmpty() && event.key() > 0 && event.key() <= 0xffff)
        text = QString(QChar(char16_t(event.key())));
    if (text.size() != 1 || !text.at(0).isLetter())
        return {};
    return text.toUpper();
}

int cellForLetter(const QString &letter, const PuzzleBoard &board)
{
    if (letter.isEmpty())
        return 0;
    for (int n = 1; n <= board.size(); ++n)
        if (QString::fromStdString(board.cell(n).letter) == letter)
            return n;
    return 0;
}

} // namespace

int CellKey::cellFor(const QKeyEvent &event, const PuzzleBoard &board)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    if (const int n = cellForDigit(event.key(), board.size()))
        return n;
    return cellForLetter(typedLetter(event), board);
}
