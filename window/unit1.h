#pragma once

#include "cellrow.h"
#include "picture.h"
#include "puzzleboard.h"
#include "wheelspinner.h"

#include <QWidget>

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <map>

class Announcer;
class IntervalTimer;
class PictureControl;
class QLabel;
class QPushButton;
class WheelSounds;

// The game window: the wheel picture, the status line, the row of letter
// cells and the spin button, each control named as the game names it.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The scene: the designed inside of the window, everything on it. The
    // wheel picture fills it, so it is as large as a picture is ever shown.
    enum { ClientWidth = Picture::ShownSize.width(), ClientHeight = Picture::ShownSize.height(), MaxCells = CellRow::Count };

    // Lays the window out at its designed screen position, with a cell for
    // every letter of puzzleBoard; Image1 holds the built-in board picture.
    explicit TForm1(QPoint designedPosition, QWidget *parent = nullptr);

    PictureControl *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    IntervalTimer *Timer1 = nullptr;
    QLabel *Label1 = nullptr;
    // Label2 … Label11: cell n is cells[n - 1]; null past the edition's word.
    std::array<QLabel *, MaxCells> cells{};
    // Speaks each outcome and each opened letter to a screen reader.
    Announcer *announcer = nullptr;
    // The spin's ticks; none is silence.
    WheelSounds *sounds = nullptr;

    void FormCreate();
    void Timer1Timer();
    void BitBtn1Click();
    void Label2Click() { revealCell(1); }
    void Label3Click() { revealCell(2); }
    void Label4Click() { revealCell(3); }
    void Label5Click() { revealCell(4); }
    void Label6Click() { revealCell(5); }
    void Label7Click() { revealCell(6); }
    void Label8Click() { revealCell(7); }
    void Label9Click() { revealCell(8); }
    void Label10Click() { revealCell(9); }
    void Label11Click() { revealCell(10); }

    // Lays the scene out at scale (> 0), its top-left corner at origin:
    // every control's place, size and font grow with it. At scale 1 and
    // origin 0, 0 it stands as designed.
    void layOutScene(qreal scale, QPoint origin);
    qreal sceneScale() const { return scene.scale; }

    // Opens cell n as a click on it does: its Label<n+1>Click, through the
    // failure guard. Keys and screen readers open cells through here too.
    void pressCell(int n);

    bool spinning() const;
    // Hides another word: puzzleBoard holds it, every cell covered, the
    // wheel left where it stands. Not during a spin.
    void setWord(const Puzzle &puzzle);

signals:
    // The spin has ended, on its last step or on a failure.
    void spinStopped();

protected:
    // A cell's click, and the one key the button would take beyond Enter
    // and Space.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The scene fills the window at whatever size it is given.
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Keys the button leaves alone: a digit or a letter opens its cell.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A designed rectangle of the scene, where it stands at its scale.
    QRect placed(const QRect &designed) const;
    QFont scaledFont(const QFont &designed) const;

    void createImage();
    void createStatusLine();
    void createCells(int count);
    void layOutCells();
    void createButton();
    void createTimer();

    void revealCell(int n);
    // The cell's text and the name a screen reader reads for it.
    void showCell(const PuzzleCell &cell);
    // Image1 shows the picture at path and describes its sector.
    void showPicture(const std::string &path);
    void setStatusText(const QString &text);
    // Ends the spin where it stands: timer off, status line back on show.
    void stopSpin();

    struct Scene {
        qreal scale = 1;
        QPoint origin;
    } scene;

    // The status line's size for each message it has shown, in its font.
    struct StatusSizes {
        QFont font;
        std::map<QString, QSize> byText;
    } statusSizes;
};

// The window and the game state, alive for the whole run of the program.
extern TForm1 *Form1;
extern WheelSpinner wheelSpinner;
extern PuzzleBoard puzzleBoard;
