#pragma once

#include "hiddentextevents.h"
#include "puzzle.h"

#include <QDialog>

#include <optional>

class Announcer;
class QCheckBox;
class QLabel;
class QLineEdit;

// Asks the host for the word to hide, titled with the program's title. The
// line shows dots unless "Показать" is ticked; OK is taken only for a word
// HostWord accepts, and a refusal says why under the line.
class WordDialog : public QDialog {
    Q_OBJECT

public:
    explicit WordDialog(QWidget *parent = nullptr);

    // The word's letters in capitals, or nothing when the host cancels.
    static std::optional<Puzzle> ask(QWidget *parent);

    // The word taken by OK; empty before.
    const Puzzle &puzzle() const { return word; }

    void accept() override;

private:
    // Before the line, so that no edit of it reaches a screen reader bare.
    HiddenTextEvents hiddenText;
    QLineEdit *line = nullptr;
    QCheckBox *reveal = nullptr;
    QLabel *refusal = nullptr;
    Announcer *announcer = nullptr;
    Puzzle word;
};
