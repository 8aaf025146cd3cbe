#include "unit1.h"

#include "accessibilityrecorder.h"
#include "edition.h"
#include "errorboxcatcher.h"
#include "failureguard.h"
#include "intervaltimer.h"
#include "openwindow.h"
#include "picturecontrol.h"
#include "wheelorder.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString read(QObject *object, QAccessible::Text what)
{
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(object);
    return control ? control->text(what) : QStringLiteral("<not accessible>");
}

QString nameOf(QObject *object)
{
    return read(object, QAccessible::Name);
}

QString descriptionOf(QObject *object)
{
    return read(object, QAccessible::Description);
}

QAccessible::Role roleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object)->role();
}

QString sector(const char *message)
{
    return QStringLiteral("Сектор «%1»").arg(QString::fromUtf8(message));
}

class AccessibleWindow : public testing::Test {
protected:
    void open(int edition, std::deque<int> draws = {})
    {
        form = openWindow(edition, std::move(draws));
    }

    void TearDown() override
    {
        Form1 = nullptr;
        QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    }

    QLabel *cell(int n) { return form->cells.at(n - 1); }

    AccessibilityRecorder recorder;
    std::unique_ptr<TForm1> form;
};

} // namespace

// Read as a screen reader reads it, every control says what it is and what
// it shows: the window holds the picture, the status line, the cells by
// number and state, and the button.
TEST_F(AccessibleWindow, EveryControlReadsAsItShows)
{
    for (const int edition : {1, 4}) {
        SCOPED_TRACE(edition);
        open(edition, {7});
        const int cellCount = edition == 4 ? 7 : 10;

        EXPECT_EQ(nameOf(form->Image1), "Барабан");
        EXPECT_EQ(roleOf(form->Image1), QAccessible::Graphic);
        EXPECT_EQ(descriptionOf(form->Image1), "Игровое поле");
        form->FormCreate();
        EXPECT_EQ(descriptionOf(form->Image1), sector("70"));

        EXPECT_EQ(nameOf(form->Label1), "Крутите барабан");
        EXPECT_EQ(roleOf(form->Label1), QAccessible::StatusBar);
        EXPECT_EQ(nameOf(form->BitBtn1), "Кручу барабан");
        EXPECT_EQ(roleOf(form->BitBtn1), QAccessible::PushButton);

        std::vector<QString> tree;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
        for (int i = 0; i < window->childCount(); ++i)
            tree.push_back(window->child(i)->text(QAccessible::Name));
        std::vector<QString> expected = {"Барабан", "Крутите барабан"};
        for (int n = 1; n <= cellCount; ++n)
            expected.push_back(QStringLiteral("Буква %1 из %2: закрыта").arg(n).arg(cellCount));
        expected.push_back("Кручу барабан");
        EXPECT_EQ(tree, expected);
        for (int n = 1; n <= cellCount; ++n)
            EXPECT_EQ(cell(n)->text(), "?") << "what a player sees stays as it was";
    }
}

// A reveal renames exactly the cells it uncovers, each with one event.
TEST_F(AccessibleWindow, RevealRenamesTheUncoveredCells)
{
    open(2);
    recorder.clear();
    QTest::mouseClick(cell(7), Qt::LeftButton);

    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const bool uncovered = n == 5 || n == 7;
        EXPECT_EQ(nameOf(cell(n)), QStringLiteral("Буква %1 из 10: %2").arg(n).arg(uncovered ? "К" : "закрыта"));
        EXPECT_EQ(cell(n)->text(), uncovered ? "К" : "?");
        EXPECT_EQ(recorder.count(cell(n), QAccessible::NameChanged), uncovered ? 1 : 0);
    }

    // Uncovering the same letter again changes nothing, and says nothing.
    recorder.clear();
    QTest::mouseClick(cell(5), Qt::LeftButton);
    EXPECT_EQ(recorder.count(cell(5), QAccessible::NameChanged), 0);
    EXPECT_EQ(nameOf(cell(5)), "Буква 5 из 10: К");
}

// Every step describes the sector on show and announces the status line's
// new message.
TEST_F(AccessibleWindow, EveryStepDescribesItsSector)
{
    open(1, {7, 5});
    form->FormCreate();
    wheelSpinner.beginSpin();
    for (int step = 0; step <= 5; ++step) {
        SCOPED_TRACE(step);
        recorder.clear();
        form->Timer1Timer();
        const WheelSector &shown = wheelOrder[size_t(step)];
        EXPECT_EQ(descriptionOf(form->Image1), sector(shown.message.data()));
        EXPECT_EQ(nameOf(form->Label1), QString::fromUtf8(shown.message.data()));
        EXPECT_EQ(recorder.count(form->Image1, QAccessible::DescriptionChanged), 1);
        EXPECT_EQ(recorder.count(form->Label1, QAccessible::NameChanged), 1);
    }
    EXPECT_FALSE(form->Timer1->isEnabled());
}

// Where a picture fails to load, the description stays with the picture
// still on show: the board at start-up, the last good sector during a spin.
TEST_F(AccessibleWindow, DescriptionFollowsThePictureOnShow)
{
    QTemporaryDir game;
    ASSERT_TRUE(QDir(game.path()).mkdir("baraban"));
    ASSERT_TRUE(QFile::copy(WHEELWORD_PROGRAM_DIR "/baraban/plus.jpg", game.path() + "/baraban/plus.jpg"));
    ASSERT_TRUE(QFile::copy(WHEELWORD_PROGRAM_DIR "/baraban/120.jpg", game.path() + "/baraban/120.jpg"));
    ASSERT_TRUE(QDir::setCurrent(game.path()));
    open(1, {7, 20});
    ErrorBoxCatcher catcher;

    FailureGuard::run([this] { form->FormCreate(); });
    EXPECT_EQ(descriptionOf(form->Image1), "Игровое поле");

    wheelSpinner.beginSpin();
    for (int step = 0; step < 3; ++step)
        FailureGuard::run([this] { form->Timer1Timer(); });
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(nameOf(form->Label1), "30");
    EXPECT_EQ(descriptionOf(form->Image1), sector("120"));
}

// A screen reader opens a cell through its press action, as a click does,
// and hears the digit that opens it from the keyboard.
TEST_F(AccessibleWindow, PressActionOpensTheCell)
{
    open(2);
    QAccessibleActionInterface *cell7 = QAccessible::queryAccessibleInterface(cell(7))->actionInterface();
    ASSERT_NE(cell7, nullptr);
    EXPECT_EQ(cell7->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(cell7->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"7"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cell(10))->actionInterface()->keyBindingsForAction(
                  QAccessibleActionInterface::pressAction()),
              QStringList{"0"});

    recorder.clear();
    cell7->doAction(QAccessibleActionInterface::pressAction());
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const bool uncovered = n == 5 || n == 7;
        EXPECT_EQ(cell(n)->text(), uncovered ? "К" : "?");
        EXPECT_EQ(recorder.count(cell(n), QAccessible::NameChanged), uncovered ? 1 : 0);
    }
    EXPECT_EQ(roleOf(cell(7)), QAccessible::StaticText);
    EXPECT_FALSE(form->Timer1->isEnabled());
}

// A failure in a cell's handler shows the error box whether the cell was
// clicked or pressed by a screen reader, and the game goes on.
TEST_F(AccessibleWindow, PressActionFailsAsAClickDoes)
{
    ErrorBoxCatcher catcher;
    open(1);
    // A board shorter than the row: cell 9's handler finds no cell 9.
    puzzleBoard = PuzzleBoard(Edition::designed(4).puzzle);
    QTest::mouseClick(cell(9), Qt::LeftButton);
    QAccessible::queryAccessibleInterface(cell(9))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[0].text, catcher.boxes[1].text);
    EXPECT_EQ(catcher.boxes[1].text, "cell 9 is not on a board of 7 cells.");

    QAccessible::queryAccessibleInterface(cell(1))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(cell(1)->text(), "Б");
}
