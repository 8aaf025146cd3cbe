#include "unit1.h"

#include "failureguard.h"
#include "accessibleroles.h"
#include "accessibletexts.h"
#include "announcer.h"
#include "boardpicture.h"
#include "cellkey.h"
#include "cellrow.h"
#include "edition.h"
#include "intervaltimer.h"
#include "picturecontrol.h"
#include "sceneletterbox.h"
#include "wheelsounds.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>

#include <algorithm>

TForm1 *Form1 = nullptr;
WheelSpinner wheelSpinner;
PuzzleBoard puzzleBoard{Edition::designed(1).puzzle};

namespace {

// Where the controls stand and the font sizes, as designed at scale 1.
constexpr QRect ImageRect(0, 0, TForm1::ClientWidth, TForm1::ClientHeight);
constexpr QPoint StatusTopLeft(8, 208);
constexpr QRect ButtonRect(264, 624, 289, 41);
constexpr QRect cellRect(int n) { return {CellRow::left(n), CellRow::Top, CellRow::Width, CellRow::Height}; }
enum { StatusFontSize = 64, CellFontSize = 64, ButtonFontSize = 32 };

QFont windowFont(const char *family, int pixelSize, bool bold, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setTextColor(QWidget *widget, QPalette::ColorRole role, QColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(QPoint designedPosition, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // The window's background is the system's button face, which paintEvent
    // fills round the controls.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibleRoles();
    announcer = new Announcer(this);

    // Created bottom to top: picture, status line, cells, then the button.
    createImage();
    createStatusLine();
    createCells(puzzleBoard.size());
    createButton();
    createTimer();

    // The window opens around the scene as designed; it may grow from there.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    move(designedPosition);
    BitBtn1->setFocus();
}

void TForm1::createImage()
{
    Image1 = new PictureControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ImageRect);
    Image1->setPicture(loadBoardPicture());
    Image1->setAccessibleName(AccessibleTexts::wheelName());
    Image1->setAccessibleDescription(AccessibleTexts::boardDescription());
    // A picture found broken at its first paint ends the spin. That picture
    // is itself on show, so the status line shows its step's message.
    connect(Image1, &PictureControl::drawFailed, this, [this](const QString &message) {
        stopSpin();
        FailureGuard::showError(message);
    });
}

void TForm1::createStatusLine()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(windowFont("Arial", StatusFontSize, true, true));
    // The messages are plain words: no markup to look for at every step.
    Label1->setTextFormat(Qt::PlainText);
    setTextColor(Label1, QPalette::WindowText, QColor(255, 0, 0));
    Label1->move(StatusTopLeft);
    setStatusText(QStringLiteral("Крутите барабан"));
}

void TForm1::createCells(int count)
{
    for (int n = 1; n <= count && n <= MaxCells; ++n) {
        auto *cell = new QLabel(this);
        // Known as a cell before a screen reader asks what it is.
        cells[n - 1] = cell;
        cell->setObjectName(QStringLiteral("Label%1").arg(n + 1));
        cell->setGeometry(cellRect(n));
        cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell->setFont(windowFont("MS Sans Serif", CellFontSize, false));
        cell->setAutoFillBackground(true);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        cell->setPalette(palette);
        cell->setCursor(n == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        cell->installEventFilter(this);
        showCell(puzzleBoard.cell(n));
    }
}

void TForm1::createButton()
{
    BitBtn1 = new QPushButton(QStringLiteral("Кручу барабан"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(ButtonRect);
    BitBtn1->setFont(windowFont("MS Sans Serif", ButtonFontSize, true));
    setTextColor(BitBtn1, QPalette::ButtonText, QColor(0, 128, 0));
    // Enter and Space press the button while it has the focus, as a click
    // does, and no other key does; the keys it leaves alone reach the window.
    BitBtn1->setAutoDefault(true);
    BitBtn1->setFocusPolicy(Qt::StrongFocus);
    BitBtn1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { FailureGuard::run([this] { BitBtn1Click(); }); });
}

void TForm1::createTimer()
{
    Timer1 = new IntervalTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A step whose picture fails stops the spin with the status line still
    // hidden: its message over the previous sector would read as the outcome.
    connect(Timer1, &IntervalTimer::timeout, this,
            [this] { FailureGuard::run([this] { Timer1Timer(); }, [this] {
                Timer1->setEnabled(false);
                emit spinStopped();
            }); });
}

QRect TForm1::placed(const QRect &designed) const
{
    // Both corners are rounded, so neighbours stay neighbours at any scale.
    const auto at = [this](int x, int y) {
        return QPoint(qRound(x * scene.scale), qRound(y * scene.scale)) + scene.origin;
    };
    return QRect(at(designed.left(), designed.top()),
                 at(designed.left() + designed.width(), designed.top() + designed.height()) - QPoint(1, 1));
}

QFont TForm1::scaledFont(const QFont &designed) const
{
    QFont font = designed;
    font.setPixelSize(std::max(1, qRound(designed.pixelSize() * scene.scale)));
    return font;
}

void TForm1::layOutScene(qreal scale, QPoint origin)
{
    if (scale <= 0 || (scale == scene.scale && origin == scene.origin))
        return;
    scene = {scale, origin};
    Image1->setGeometry(placed(ImageRect));
    Image1->setScale(scale);
    Label1->setFont(scaledFont(windowFont("Arial", StatusFontSize, true, true)));
    Label1->move(placed(QRect(StatusTopLeft, QSize(1, 1))).topLeft());
    setStatusText(Label1->text());
    layOutCells();
    BitBtn1->setGeometry(placed(ButtonRect));
    BitBtn1->setFont(scaledFont(windowFont("MS Sans Serif", ButtonFontSize, true)));
}

void TForm1::paintEvent(QPaintEvent *event)
{
    // In full screen the margin round the scene is black, as a TV shows a
    // picture of another aspect.
    QPainter painter(this);
    const QBrush background = isFullScreen() ? QBrush(Qt::black) : palette().window();
    for (const QRect &rect : event->region())
        painter.fillRect(rect, background);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    if (!event->size().isEmpty()) {
        const SceneLetterbox box = SceneLetterbox::within(event->size(), QSize(ClientWidth, ClientHeight));
        layOutScene(box.scale, box.origin);
    }
    QWidget::resizeEvent(event);
}

void TForm1::layOutCells()
{
    for (int n = 1; n <= MaxCells; ++n)
        if (QLabel *cell = cells[n - 1]) {
            cell->setGeometry(placed(cellRect(n)));
            cell->setFont(scaledFont(windowFont("MS Sans Serif", CellFontSize, false)));
        }
}

bool TForm1::spinning() const
{
    return Timer1->isEnabled();
}

void TForm1::setWord(const Puzzle &puzzle)
{
    for (QLabel *&cell : cells) {
        delete cell;
        cell = nullptr;
    }
    puzzleBoard = PuzzleBoard(puzzle);
    createCells(puzzleBoard.size());
    layOutCells();
    for (QLabel *cell : cells)
        if (cell) {
            // Under the button, as the cells of the first word stand.
            cell->stackUnder(BitBtn1);
            cell->show();
        }
    announcer->announce(QStringLiteral("Новое слово из %1 букв").arg(puzzleBoard.size()));
}

void TForm1::FormCreate()
{
    showPicture(wheelSpinner.startUp());
}

void TForm1::BitBtn1Click()
{
    Timer1->setInterval(wheelSpinner.beginSpin());
    Timer1->setEnabled(true);
}

void TForm1::Timer1Timer()
{
    Label1->hide();
    const SpinFrame frame = wheelSpinner.tick();
    setStatusText(QString::fromStdString(frame.message));
    showPicture(frame.picture);
    if (sounds)
        sounds->step(frame.last);
    if (frame.last)
        stopSpin();
}

void TForm1::stopSpin()
{
    Timer1->setEnabled(false);
    Label1->show();
    announcer->announce(Label1->text());
    emit spinStopped();
}

void TForm1::revealCell(int n)
{
    const bool opens = !puzzleBoard.cell(n).uncovered;
    const std::vector<PuzzleCell> opened = puzzleBoard.reveal(n);
    for (const PuzzleCell &cell : opened)
        showCell(cell);
    if (opens)
        announcer->announce(Announcer::openedCells(opened));
}

void TForm1::showCell(const PuzzleCell &cell)
{
    QLabel *label = cells.at(cell.number - 1);
    label->setText(QString::fromStdString(cell.shownText()));
    // A cell uncovered again is unchanged: a screen reader hears nothing.
    const QString name = AccessibleTexts::cellName(cell, puzzleBoard.size());
    if (label->accessibleName() != name)
        label->setAccessibleName(name);
}

void TForm1::showPicture(const std::string &path)
{
    // Only a picture that loaded is on show, and only it is described.
    Image1->showPicture(path);
    Image1->setAccessibleDescription(AccessibleTexts::sectorDescription(path));
}

void TForm1::setStatusText(const QString &text)
{
    Label1->setText(text);
    // A spin shows the same sixteen messages again and again: each is laid
    // out once for the status line's font.
    if (statusSizes.font != Label1->font()) {
        statusSizes.font = Label1->font();
        statusSizes.byText.clear();
    }
    const auto known = statusSizes.byText.find(text);
    if (known != statusSizes.byText.end()) {
        Label1->resize(known->second);
        return;
    }
    Label1->adjustSize();
    statusSizes.byText.emplace(text, Label1->size());
}

void TForm1::pressCell(int n)
{
    using Handler = void (TForm1::*)();
    static constexpr std::array<Handler, MaxCells> handlers = {
        &TForm1::Label2Click, &TForm1::Label3Click, &TForm1::Label4Click, &TForm1::Label5Click,
        &TForm1::Label6Click, &TForm1::Label7Click, &TForm1::Label8Click, &TForm1::Label9Click,
        &TForm1::Label10Click, &TForm1::Label11Click,
    };
    FailureGuard::run([&] { (this->*handlers.at(n - 1))(); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's button would press on Select too: only Enter and Space spin.
    if (watched == BitBtn1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return static_cast<QKeyEvent *>(event)->key() == Qt::Key_Select;
    // A cell is clicked when the left button goes up over it.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *cell = qobject_cast<QLabel *>(watched);
        if (cell && mouse->button() == Qt::LeftButton && cell->rect().contains(mouse->position().toPoint())) {
            const auto found = std::find(cells.begin(), cells.end(), cell);
            if (found != cells.end()) {
                pressCell(int(found - cells.begin()) + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (const int n = CellKey::cellFor(*event, puzzleBoard)) {
        pressCell(n);
        return;
    }
    QWidget::keyPressEvent(event);
}
