#include "unit1.h"

#include "failureguard.h"
#include "boardpicture.h"
#include "errorboxcatcher.h"
#include "intervaltimer.h"
#include "openwindow.h"
#include "picture.h"
#include "picturecontrol.h"
#include "pictureloader.h"
#include "wheelorder.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "scripteddraws.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <thread>

namespace {

// Arial, or a font made to Arial's metrics, as the font substitution gives.
bool hasArialMetrics(const QFont &font)
{
    const QString family = QFontInfo(font).family();
    return family == "Arial" || family == "Liberation Sans";
}

// What Image1 shows when it holds the given picture: the picture at its
// top-left corner over the window's background.
QImage expectedImage(Picture &picture, QColor background)
{
    QImage image(TForm1::ClientWidth, TForm1::ClientHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    picture.draw(painter, QPoint(0, 0));
    return image;
}

QImage shownImage(TForm1 &form)
{
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage expectedFile(const std::string &path, TForm1 &form)
{
    auto picture = PictureLoader::loadFromFile(path);
    return expectedImage(*picture, form.palette().color(QPalette::Window));
}

// A game folder whose "baraban" holds only the named pictures.
bool makeFolderWithPictures(const QString &folder, std::initializer_list<const char *> names)
{
    if (!QDir(folder).mkdir("baraban"))
        return false;
    for (const char *name : names)
        if (!QFile::copy(QStringLiteral(WHEELWORD_PROGRAM_DIR "/baraban/") + name, folder + "/baraban/" + name))
            return false;
    return true;
}

class GameWindow : public testing::Test {
protected:
    void open(int edition, std::deque<int> draws = {})
    {
        form = openWindow(edition, std::move(draws));
        QObject::connect(form->Timer1, &IntervalTimer::timeout, [this] {
            ++ticks;
            statusVisibleAfterTick.push_back(!form->Label1->isHidden());
        });
    }

    void TearDown() override
    {
        Form1 = nullptr;
        QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    }

    bool waitForSpinEnd() { return QTest::qWaitFor([this] { return !form->Timer1->isEnabled(); }, 20000); }

    QLabel *cell(int n) { return form->findChild<QLabel *>(QStringLiteral("Label%1").arg(n + 1)); }

    std::unique_ptr<TForm1> form;
    int ticks = 0;
    std::vector<bool> statusVisibleAfterTick;
};

struct ControlRow {
    const char *name;
    QRect geometry;
    const char *text;
    int pixelSize;
    bool bold;
    bool italic;
    QPalette::ColorRole textRole;
    QColor textColor;
    bool opaque;
    Qt::CursorShape cursor;
};

} // namespace

// Every control stands where the layout puts it, with its text, font,
// colours and pointer.
TEST_F(GameWindow, LayoutTable)
{
    open(1);
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0);
    std::vector<ControlRow> rows = {
        {"BitBtn1", {264, 624, 289, 41}, "Кручу барабан", 32, true, false, QPalette::ButtonText, green, false, Qt::ArrowCursor},
    };
    for (int n = 1; n <= 10; ++n)
        rows.push_back({nullptr, {80 + 72 * (n - 1), 88, 65, 81}, "?", 64, false, false, QPalette::WindowText, blue, true,
                        n == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor});

    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlRow &row = rows[i];
        const QString name = row.name ? QString::fromLatin1(row.name) : QStringLiteral("Label%1").arg(i + 1);
        SCOPED_TRACE(name.toStdString());
        auto *widget = form->findChild<QWidget *>(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), row.geometry);
        const QString text = row.name ? form->BitBtn1->text() : qobject_cast<QLabel *>(widget)->text();
        EXPECT_EQ(text, QString::fromUtf8(row.text));
        EXPECT_TRUE(hasArialMetrics(widget->font())) << QFontInfo(widget->font()).family().toStdString();
        EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
        EXPECT_EQ(widget->font().bold(), row.bold);
        EXPECT_EQ(widget->font().italic(), row.italic);
        EXPECT_EQ(widget->palette().color(row.textRole), row.textColor);
        EXPECT_EQ(widget->autoFillBackground(), row.opaque);
        if (row.opaque)
            EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(widget->cursor().shape(), row.cursor);
    }
    auto *cell1 = cell(1);
    EXPECT_EQ(cell1->alignment(), Qt::AlignLeft | Qt::AlignTop);

    // The status line: red bold italic Arial over the picture, fitting its text.
    EXPECT_EQ(form->Label1->text(), "Крутите барабан");
    EXPECT_EQ(form->Label1->pos(), QPoint(8, 208));
    EXPECT_EQ(form->Label1->size(), form->Label1->sizeHint());
    EXPECT_GE(form->Label1->width(), form->Label1->fontMetrics().horizontalAdvance(form->Label1->text()));
    EXPECT_TRUE(hasArialMetrics(form->Label1->font())) << QFontInfo(form->Label1->font()).family().toStdString();
    EXPECT_EQ(form->Label1->font().pixelSize(), 64);
    EXPECT_TRUE(form->Label1->font().bold());
    EXPECT_TRUE(form->Label1->font().italic());
    EXPECT_EQ(form->Label1->palette().color(QPalette::WindowText), red);
    EXPECT_FALSE(form->Label1->autoFillBackground());

    // The window, the picture and the timer.
    EXPECT_EQ(form->windowTitle(), "Form1");
    EXPECT_EQ(form->size(), QSize(972, 721));
    EXPECT_EQ(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 972, 721));
    EXPECT_EQ(form->Image1->objectName(), "Image1");
    EXPECT_EQ(form->Timer1->objectName(), "Timer1");
    EXPECT_FALSE(form->Timer1->isEnabled());
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_TRUE(form->BitBtn1->icon().isNull());
    EXPECT_TRUE(form->BitBtn1->autoDefault());
}

// The picture lies at the bottom, the labels over it, the button on top;
// the button is the one tab stop and holds the focus.
TEST_F(GameWindow, StackingAndFocus)
{
    open(1);
    const QObjectList children = form->children();
    std::vector<QString> widgets;
    for (QObject *child : children)
        if (child->isWidgetType())
            widgets.push_back(child->objectName());
    const std::vector<QString> expected = {"Image1", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6",
                                           "Label7", "Label8", "Label9", "Label10", "Label11", "BitBtn1"};
    EXPECT_EQ(widgets, expected);

    for (QWidget *w : form->findChildren<QWidget *>())
        if (w != form->BitBtn1)
            EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1);
}

// The status line fits every message and keeps its top-left corner.
TEST_F(GameWindow, StatusLineFitsEveryMessage)
{
    open(1, {30, 15});
    const QSize initial = form->Label1->size();
    EXPECT_GT(initial.width(), 480);
    EXPECT_LT(initial.width(), 600);
    EXPECT_GT(initial.height(), 64);
    EXPECT_LT(initial.height(), 82);

    // Step through two spins by hand: 31 steps, then the 80 sector's spin.
    std::set<QString> seen;
    for (int steps : {31, 16}) {
        wheelSpinner.beginSpin();
        for (int step = 0; step < steps; ++step) {
            form->Timer1Timer();
            QLabel *label = form->Label1;
            seen.insert(label->text());
            EXPECT_EQ(label->pos(), QPoint(8, 208));
            EXPECT_EQ(label->size(), label->sizeHint());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_LT(label->height(), 82);
        }
    }
    EXPECT_EQ(seen.size(), 16u);
}

// Edition 4 has seven cells: nothing stands where cells 8 to 10 stand in
// the other editions.
TEST_F(GameWindow, EditionFourHasSevenCells)
{
    open(4);
    for (int n = 1; n <= 7; ++n)
        EXPECT_NE(cell(n), nullptr) << n;
    for (int n = 8; n <= 10; ++n)
        EXPECT_EQ(cell(n), nullptr) << n;

    const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = shownImage(*form);
    EXPECT_EQ(window.pixel(512 + 30, 88 + 70), qRgb(0, 0, 0));
    for (int x = 512 + 65; x < 793; ++x)
        for (int y = 88; y < 169; ++y)
            ASSERT_EQ(window.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

// Enter and Space on the focused button spin as a click does.
TEST_F(GameWindow, EnterAndSpaceSpinLikeAClick)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        open(1, {12});
        QTest::keyClick(form->BitBtn1, key);
        EXPECT_TRUE(form->Timer1->isEnabled());
        EXPECT_EQ(form->Timer1->interval(), 160);
    }
}

struct ScriptedSpin {
    int stopStep;
    const char *picture;
    const char *message;
};

// Whole spins: every step hides the status line, the last shows it again
// with the final sector's message over its picture.
TEST_F(GameWindow, ScriptedSpinsEndToEnd)
{
    const std::vector<ScriptedSpin> spins = {
        {0, "baraban/plus.jpg", "Какую букву открыть?"},
        {15, "baraban/80.jpg", "80"},
        {30, "baraban/10.jpg", "10"},
    };
    for (const ScriptedSpin &spin : spins) {
        SCOPED_TRACE(spin.stopStep);
        ticks = 0;
        statusVisibleAfterTick.clear();
        open(1, {7, spin.stopStep});
        form->FormCreate();
        EXPECT_EQ(shownImage(*form), expectedFile("baraban/70.jpg", *form));
        EXPECT_EQ(form->Label1->text(), "Крутите барабан") << "start-up leaves the status line as laid out";
        EXPECT_FALSE(form->Label1->isHidden());

        form->BitBtn1->click();
        EXPECT_EQ(form->Timer1->interval(), 100 + 5 * spin.stopStep);
        EXPECT_FALSE(form->Label1->isHidden()) << "the press leaves the status line until the first step";
        ASSERT_TRUE(waitForSpinEnd());

        EXPECT_EQ(ticks, spin.stopStep + 1);
        std::vector<bool> expectedVisibility(spin.stopStep + 1, false);
        expectedVisibility.back() = true;
        EXPECT_EQ(statusVisibleAfterTick, expectedVisibility);
        EXPECT_EQ(form->Label1->text(), QString::fromUtf8(spin.message));
        EXPECT_EQ(shownImage(*form), expectedFile(spin.picture, *form));
    }
}

// After a spin the status line shows its outcome through the next press,
// until that spin's first step hides it.
TEST_F(GameWindow, StatusLineStaysUntilTheNextSpinsFirstStep)
{
    open(1, {2, 2});
    form->BitBtn1->click();
    ASSERT_TRUE(waitForSpinEnd());
    EXPECT_EQ(form->Label1->text(), "30");

    form->BitBtn1->click();
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Label1->text(), "30");
    ASSERT_TRUE(QTest::qWaitFor([this] { return ticks >= 4; }, 10000));
    EXPECT_FALSE(statusVisibleAfterTick[3]) << "the first step hides the status line";
    ASSERT_TRUE(waitForSpinEnd());
}

// Where the system gives the window no timer, the press shows the failure
// and no spin runs: the status line and the picture stay as they were.
TEST_F(GameWindow, NoTimerAvailableRunsNoSpin)
{
    open(1, {7, 12});
    form->FormCreate();
    const QImage before = shownImage(*form);
    // A timer that belongs to a thread without an event loop cannot run.
    std::unique_ptr<IntervalTimer> stranded;
    std::thread([&] { stranded = std::make_unique<IntervalTimer>(); }).join();
    int strandedTicks = 0;
    QObject::connect(stranded.get(), &IntervalTimer::timeout, [&] { ++strandedTicks; });
    form->Timer1 = stranded.get();
    ErrorBoxCatcher catcher;

    form->BitBtn1->click();
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Not enough timers available.");
    EXPECT_EQ(catcher.boxes[0].title, "window_tests");
    EXPECT_FALSE(form->Timer1->isEnabled());
    QTest::qWait(400);
    EXPECT_EQ(strandedTicks, 0);
    EXPECT_EQ(wheelSpinner.stepIndex(), 0);
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Label1->text(), "Крутите барабан");
    EXPECT_EQ(shownImage(*form), before);
}

// A press during a spin starts again from + with the new stop step; the
// status line stays hidden until the new spin ends.
TEST_F(GameWindow, SecondPressRestartsTheSpin)
{
    open(1, {30, 3});
    form->BitBtn1->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ticks >= 3; }, 10000));
    form->BitBtn1->click();
    EXPECT_EQ(wheelSpinner.stepIndex(), 0);
    EXPECT_EQ(form->Timer1->interval(), 115);
    EXPECT_TRUE(form->Label1->isHidden());

    const int ticksBefore = ticks;
    ASSERT_TRUE(waitForSpinEnd());
    EXPECT_EQ(ticks - ticksBefore, 4);
    for (size_t i = 0; i + 1 < statusVisibleAfterTick.size(); ++i)
        EXPECT_FALSE(statusVisibleAfterTick[i]) << "tick " << i;
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Label1->text(), "120 или ПРИЗ?");
    EXPECT_EQ(shownImage(*form), expectedFile("baraban/p.jpg", *form));
}

// Cells clicked during a spin open at once, and the spin goes on.
TEST_F(GameWindow, CellsOpenDuringASpin)
{
    open(2, {30});
    form->BitBtn1->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ticks >= 1; }, 10000));
    QTest::mouseClick(cell(7), Qt::LeftButton);
    EXPECT_EQ(cell(5)->text(), "К");
    EXPECT_EQ(cell(7)->text(), "К");
    EXPECT_EQ(cell(6)->text(), "?");
    EXPECT_TRUE(form->Timer1->isEnabled());

    // Only the left button uncovers a cell.
    QTest::mouseClick(cell(6), Qt::RightButton);
    EXPECT_EQ(cell(6)->text(), "?");
    QTest::mouseClick(cell(6), Qt::LeftButton);
    EXPECT_EQ(cell(6)->text(), "А");
}

// Without its pictures the window reports the start-up picture it tried and
// keeps the board picture.
// The folder's path holds markup, which the box shows as it reads.
TEST_F(GameWindow, FailingStartUpKeepsTheBoardPicture)
{
    QTemporaryDir parent;
    const QString empty = parent.filePath("<b>bold</b> <i>it</i> &lt;");
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(QDir::setCurrent(empty));
    open(1, {14});
    ErrorBoxCatcher catcher;
    FailureGuard::run([this] { form->FormCreate(); });

    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text,
              QStringLiteral("Cannot open file \"%1/baraban/plus.jpg\". No such file or directory.")
                  .arg(QDir(empty).canonicalPath()));
    EXPECT_EQ(catcher.boxes[0].format, Qt::PlainText);
    EXPECT_EQ(catcher.boxes[0].title, "window_tests");
    EXPECT_EQ(form->Label1->text(), "Крутите барабан");
    auto board = loadBoardPicture();
    EXPECT_EQ(shownImage(*form), expectedImage(*board, form->palette().color(QPalette::Window)));
}

// A step whose picture fails ends the spin there: one box, the timer off,
// the last good picture kept, and the status line left hidden, as its
// message over the previous sector would read as the outcome. The next spin
// shows it again at its end.
TEST_F(GameWindow, FailingStepStopsTheSpinWithTheStatusLineHidden)
{
    QTemporaryDir game;
    ASSERT_TRUE(makeFolderWithPictures(game.path(), {"plus.jpg", "120.jpg"}));
    ASSERT_TRUE(QDir::setCurrent(game.path()));
    open(1, {20, 1});
    ErrorBoxCatcher catcher;
    std::vector<bool> statusVisibleWhileBoxOpen;
    catcher.whileOpen = [&](const ErrorBoxCatcher::Box &) { statusVisibleWhileBoxOpen.push_back(!form->Label1->isHidden()); };
    form->BitBtn1->click();
    ASSERT_TRUE(waitForSpinEnd());

    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text,
              QStringLiteral("Cannot open file \"%1/baraban/30.jpg\". No such file or directory.")
                  .arg(QDir(game.path()).canonicalPath()));
    EXPECT_EQ(statusVisibleWhileBoxOpen, std::vector<bool>{false});
    EXPECT_TRUE(form->Label1->isHidden());
    EXPECT_EQ(shownImage(*form), expectedFile("baraban/120.jpg", *form));
    QTest::qWait(300);
    EXPECT_TRUE(form->Label1->isHidden()) << "nothing shows the status line after the spin stopped";

    // The game goes on: the next spin (+, then 120) ends with its outcome on show.
    form->BitBtn1->click();
    EXPECT_TRUE(form->Timer1->isEnabled());
    ASSERT_TRUE(waitForSpinEnd());
    EXPECT_EQ(catcher.boxes.size(), 1u);
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Label1->text(), "120");
}

// A picture that loads but cannot be decoded shows its failure once, at the
// first paint, and ends the spin there. That picture is on show, so the
// status line shows its step's message.
TEST_F(GameWindow, DamageFoundAtPaintStopsTheSpin)
{
    QTemporaryDir game;
    ASSERT_TRUE(makeFolderWithPictures(game.path(), {"plus.jpg", "120.jpg"}));
    QFile empty(game.path() + "/baraban/30.jpg");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QDir::setCurrent(game.path()));
    open(1, {30});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ErrorBoxCatcher catcher;
    form->BitBtn1->click();
    ASSERT_TRUE(waitForSpinEnd());

    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_TRUE(catcher.boxes[0].text.startsWith("JPEG error #")) << catcher.boxes[0].text.toStdString();
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Label1->text(), "30");
    EXPECT_EQ(ticks, 3);
}

// The scene laid out at another scale and place: every control's rectangle
// and font grow with it, clicks land on the scaled cells, and back at
// scale 1 it stands exactly as designed.
TEST_F(GameWindow, SceneAtAnyScale)
{
    open(1);
    const QSize designedStatus = form->Label1->size();
    form->resize(2 * TForm1::ClientWidth + 40, 2 * TForm1::ClientHeight + 20);
    form->layOutScene(2, QPoint(20, 10));
    EXPECT_EQ(form->Image1->geometry(), QRect(20, 10, 1944, 1442));
    EXPECT_EQ(form->cells[0]->geometry(), QRect(180, 186, 130, 162));
    EXPECT_EQ(form->cells[9]->geometry(), QRect(20 + 2 * 728, 186, 130, 162));
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(548, 1258, 578, 82));
    EXPECT_EQ(form->Label1->pos(), QPoint(36, 426));
    EXPECT_EQ(form->Label1->font().pixelSize(), 128);
    EXPECT_EQ(form->cells[0]->font().pixelSize(), 128);
    EXPECT_EQ(form->BitBtn1->font().pixelSize(), 64);
    EXPECT_EQ(form->Label1->size(), form->Label1->sizeHint());

    QTest::mouseClick(form->cells[3], Qt::LeftButton, {}, QPoint(120, 150));
    EXPECT_NE(form->cells[3]->text(), "?");

    form->layOutScene(1, QPoint(0, 0));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 972, 721));
    EXPECT_EQ(form->cells[0]->geometry(), QRect(80, 88, 65, 81));
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(264, 624, 289, 41));
    EXPECT_EQ(form->Label1->pos(), QPoint(8, 208));
    EXPECT_EQ(form->Label1->size(), designedStatus);
    EXPECT_EQ(form->BitBtn1->font().pixelSize(), 32);
}

// Shown and given a new size, the window lays its scene out at the largest
// scale that fits, centred.
TEST_F(GameWindow, EveryNewSizeLaysTheSceneOutAnew)
{
    open(1);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->sceneScale(), 1.0);
    form->resize(1944, 1600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->sceneScale() == 2.0; }));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 79, 1944, 1442));
    form->resize(1400, 721);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->sceneScale() == 1.0; }));
    EXPECT_EQ(form->Image1->geometry(), QRect(214, 0, 972, 721));
}

// In full screen the margin round the scene is black, as a TV shows it; in
// a window, and inside the scene, it is the window's background.
TEST_F(GameWindow, FullScreenLetterboxIsBlack)
{
    open(1);
    const QRgb face = form->palette().color(QPalette::Window).rgb();
    ASSERT_NE(face, qRgb(0, 0, 0));
    form->resize(1400, 721);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Image1->x() == 214; }));
    EXPECT_EQ(form->grab().toImage().pixel(100, 300), face);

    form->showFullScreen();
    const QSize screen = form->screen()->geometry().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isFullScreen() && form->size() == screen; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Image1->size() != QSize(972, 721); }));
    const QImage full = form->grab().toImage();
    const QRect scene = form->Image1->geometry();
    ASSERT_TRUE(scene.left() > 0 || scene.top() > 0) << "the scene fills the screen: no margin to look at";
    const QPoint outside = scene.left() > 0 ? QPoint(scene.left() / 2, screen.height() / 2)
                                            : QPoint(screen.width() / 2, scene.top() / 2);
    EXPECT_EQ(full.pixel(outside), qRgb(0, 0, 0));
    // Past the picture's right edge, the scene's own margin.
    EXPECT_EQ(full.pixel(scene.right(), scene.center().y()), face);

    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isFullScreen(); }));
    form->resize(1400, 721);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Image1->x() == 214; }));
    EXPECT_EQ(form->grab().toImage().pixel(100, 300), face);
}

// At a fractional scale, full screen on 1920 × 1080, each control's corners
// land on the pixels nearest their scaled places: the picture fills the
// 1456 × 1080 scene as drawn, and no control is a pixel off its place.
TEST_F(GameWindow, SceneAtAFractionalScaleRoundsToTheNearestPixel)
{
    open(1);
    form->resize(1920, 1080);
    form->layOutScene(1080.0 / 721, QPoint(232, 0));
    EXPECT_EQ(form->Image1->geometry(), QRect(232, 0, 1456, 1080));
    EXPECT_EQ(form->cells[0]->geometry(), QRect(352, 132, 97, 121));
    EXPECT_EQ(form->cells[9]->geometry(), QRect(1322, 132, 98, 121));
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(627, 935, 433, 61));
    EXPECT_EQ(form->Label1->pos(), QPoint(244, 312));
    EXPECT_EQ(form->Label1->font().pixelSize(), 96);
    EXPECT_EQ(form->BitBtn1->font().pixelSize(), 48);
}

// A cell opens when the left button goes up over it, up to its last pixel;
// a press dragged off the cell and let go beside it opens nothing.
TEST_F(GameWindow, ACellOpensOnlyWhenTheButtonGoesUpOverIt)
{
    open(2);
    QLabel *k = cell(5);
    const int middle = k->height() / 2;
    for (const QPoint off : {QPoint(-1, middle), QPoint(k->width(), middle), QPoint(3, -1), QPoint(3, k->height())}) {
        QTest::mousePress(k, Qt::LeftButton, {}, QPoint(3, middle));
        QTest::mouseRelease(k, Qt::LeftButton, {}, off);
        EXPECT_EQ(k->text(), "?") << "released at " << off.x() << "," << off.y();
    }
    EXPECT_EQ(cell(7)->text(), "?");

    QTest::mousePress(k, Qt::LeftButton, {}, QPoint(3, middle));
    QTest::mouseRelease(k, Qt::LeftButton, {}, QPoint(k->width() - 1, k->height() - 1));
    EXPECT_EQ(k->text(), "К");
    EXPECT_EQ(cell(7)->text(), "К");
}
