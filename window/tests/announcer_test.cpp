#include "announcer.h"

#include "accessibilityrecorder.h"
#include "intervaltimer.h"
#include "openwindow.h"
#include "wheelorder.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct OpenedCase {
    std::vector<PuzzleCell> cells;
    const char *heard;
};

TEST(Announcer, SaysTheLetterAndTheNumbersOfTwoCellsOrMore)
{
    const OpenedCase cases[] = {
        {{}, ""},
        {{{6, "Ф", true}}, "Ф"},
        {{{3, "О", true}, {5, "О", true}}, "О, буквы 3 и 5"},
        {{{2, "А", true}, {4, "А", true}, {7, "А", true}}, "А, буквы 2, 4 и 7"},
    };
    for (const OpenedCase &c : cases)
        EXPECT_EQ(Announcer::openedCells(c.cells), QString::fromUtf8(c.heard));
}

class AnnouncedWindow : public testing::Test {
protected:
    void TearDown() override
    {
        Form1 = nullptr;
        QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    }

    int shows() { return recorder.count(form->announcer, QAccessible::ObjectShow); }

    AccessibilityRecorder recorder;
    std::unique_ptr<TForm1> form;
};

// A notification, outside the window's list of controls: the screen reader
// speaks it without the focus leaving the button.
TEST_F(AnnouncedWindow, TheNotificationHangsFromTheWindow)
{
    form = openWindow(1, {7});
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(form->announcer);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->parent(), QAccessible::queryAccessibleInterface(form.get()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->indexOfChild(notification), -1);
}

// Only the stop is announced, with the status line's message, and each
// spin's stop is announced anew, even with the same outcome.
TEST_F(AnnouncedWindow, OnlyTheStopIsAnnounced)
{
    form = openWindow(1, {7, 5, 5});
    form->FormCreate();
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        form->BitBtn1Click();
        recorder.clear();
        for (int step = 0; step < 5; ++step)
            form->Timer1Timer();
        EXPECT_EQ(shows(), 0) << "the steps on the way say nothing";
        form->Timer1Timer();
        EXPECT_FALSE(form->Timer1->isEnabled());
        EXPECT_EQ(shows(), 1);
        EXPECT_EQ(form->announcer->text(), QString::fromUtf8(wheelOrder[5].message));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form->announcer)->text(QAccessible::Name), form->Label1->text());
    }
}

// Cells opened by a click, a key or the press action are announced once;
// a letter already open says nothing more.
TEST_F(AnnouncedWindow, OpenedCellsAreAnnounced)
{
    form = openWindow(2, {7});
    recorder.clear();
    QTest::mouseClick(form->cells.at(6), Qt::LeftButton);
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(form->announcer->text(), "К, буквы 5 и 7");

    recorder.clear();
    QTest::mouseClick(form->cells.at(4), Qt::LeftButton);
    EXPECT_EQ(shows(), 0);

    QAccessibleInterface *cell1 = QAccessible::queryAccessibleInterface(form->cells.at(0));
    cell1->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(form->announcer->text(), QString::fromStdString(puzzleBoard.cell(1).letter));
}

} // namespace
