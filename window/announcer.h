#pragma once

#include "puzzlecell.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

// Tells a screen reader what just happened without moving the focus. From
// Qt 6.8 the window sends an accessible announcement of the text; before
// it, an accessible notification is shown anew with each text. Either way
// the screen reader speaks it once, even when the text repeats.
class Announcer : public QObject {
    Q_OBJECT

public:
    // window sends the announcements, or is the notification's parent.
    explicit Announcer(QWidget *window);

    void announce(const QString &text);
    // What was last announced.
    QString text() const { return lastText; }

    // What a listener hears when cells open: "Ф" for one cell, "О, буквы 3
    // и 5" for two, "А, буквы 2, 4 и 7" for more.
    static QString openedCells(const std::vector<PuzzleCell> &cells);

private:
    QString lastText;
};
