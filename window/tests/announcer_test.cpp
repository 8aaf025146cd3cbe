#include "announcer.h"

#include "accessibilityrecorder.h"
#include "intervaltimer.h"
#include "openwindow.h"
#include "wheelorder.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QStringList>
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

class AnnouncerInWindow : public testing::Test {
protected:
    void TearDown() override
    {
        Form1 = nullptr;
        QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    }

    // What a screen reader has been told, the way this Qt tells it.
    QStringList heard() const
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return recorder.said(form.get(), QAccessible::Announcement);
#else
        return recorder.said(form->announcer, QAccessible::ObjectShow);
#endif
    }

    AccessibilityRecorder recorder;
    std::unique_ptr<TForm1> form;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The window's announcement carries the words itself: no object of the
// game's stands in for it on the accessibility tree.
TEST_F(AnnouncerInWindow, NothingStandsInForTheAnnouncement)
{
    form = openWindow(1, {7});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->announcer), nullptr);
}
#else
// A notification, outside the window's list of controls: the screen reader
// speaks it without the focus leaving the button.
TEST_F(AnnouncerInWindow, TheNotificationHangsFromTheWindow)
{
    form = openWindow(1, {7});
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(form->announcer);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->parent(), QAccessible::queryAccessibleInterface(form.get()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->indexOfChild(notification), -1);
}
#endif

// Only the stop is announced, with the status line's message, and each
// spin's stop is announced anew, even with the same outcome.
TEST_F(AnnouncerInWindow, OnlyTheStopIsAnnounced)
{
    form = openWindow(1, {7, 5, 5});
    form->FormCreate();
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        form->BitBtn1Click();
        recorder.clear();
        for (int step = 0; step < 5; ++step)
            form->Timer1Timer();
        EXPECT_EQ(heard(), QStringList{}) << "the steps on the way say nothing";
        form->Timer1Timer();
        EXPECT_FALSE(form->Timer1->isEnabled());
        EXPECT_EQ(heard(), QStringList{QString::fromUtf8(wheelOrder[5].message)});
        EXPECT_EQ(heard(), QStringList{form->Label1->text()});
    }
}

// Cells opened by a click, a key or the press action are announced once;
// a letter already open says nothing more.
TEST_F(AnnouncerInWindow, OpenedCellsAreAnnounced)
{
    form = openWindow(2, {7});
    recorder.clear();
    QTest::mouseClick(form->cells.at(6), Qt::LeftButton);
    EXPECT_EQ(heard(), QStringList{QStringLiteral("К, буквы 5 и 7")});

    recorder.clear();
    QTest::mouseClick(form->cells.at(4), Qt::LeftButton);
    EXPECT_EQ(heard(), QStringList{});

    recorder.clear();
    QAccessibleInterface *cell1 = QAccessible::queryAccessibleInterface(form->cells.at(0));
    cell1->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(heard(), QStringList{QString::fromStdString(puzzleBoard.cell(1).letter)});
}

} // namespace
