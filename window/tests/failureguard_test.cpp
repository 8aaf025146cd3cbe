#include "failureguard.h"
#include "errorboxcatcher.h"

#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// The title comes from the executable's name: up to the first full stop,
// every letter after the first in lower case.
TEST(FailureGuard, TitleFromFileName)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"wheelword1", "wheelword1"},
        {"WHEELWORD1.EXE", "Wheelword1"},
        {"WheelWord5.tar.gz", "Wheelword5"},
        {"wheelword3.", "wheelword3"},
        {"", ""},
    };
    for (const auto &[fileName, title] : cases)
        EXPECT_EQ(FailureGuard::titleFromFileName(fileName), title) << fileName.toStdString();
}

// The program's title is made from the file name of the binary that runs.
TEST(FailureGuard, TitleIsTheProgramsFileName)
{
    EXPECT_EQ(FailureGuard::title(), "window_tests");
}

// The box shows a message as it reads: markup in it is not formatted.
TEST(FailureGuard, MessageIsShownLiterally)
{
    ErrorBoxCatcher catcher;
    const QString message = "Cannot open file \"/tmp/<b>bold</b> <i>it</i> &lt;/baraban/plus.jpg\". No such file or directory";
    FailureGuard::showError(message);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, message + ".");
    EXPECT_EQ(catcher.boxes[0].format, Qt::PlainText);
}

// A full stop is added only after characters that sort after ".".
TEST(FailureGuard, FinalFullStop)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"abc", "abc."},         {"x?", "x?."},          {"x!", "x!"},
        {"x)", "x)"},            {"x.", "x."},           {"JPEG error #53", "JPEG error #53."},
        {"Вы банкрот", "Вы банкрот."}, {"x/", "x/."},     {"x ", "x "},
        {"", ""},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(FailureGuard::withFinalFullStop(message), shown) << message.toStdString();
}

// A failing handler shows one error box, titled with the program's title,
// runs its clean-up first, and the program goes on.
TEST(FailureGuard, GuardShowsTheFailureAndGoesOn)
{
    ErrorBoxCatcher catcher;
    bool cleanedUp = false;
    bool ranAfter = false;
    FailureGuard::run([] { throw std::runtime_error("Not enough timers available"); }, [&] { cleanedUp = true; });
    FailureGuard::run([&] { ranAfter = true; });

    EXPECT_TRUE(cleanedUp);
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].title, "window_tests");
    EXPECT_EQ(catcher.boxes[0].text, "Not enough timers available.");
    EXPECT_EQ(catcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(catcher.boxes[0].onlyOk);
}

// A failure that comes while a box is open waits for it: boxes never stack.
TEST(FailureGuard, FailuresWhileABoxIsOpenWaitTheirTurn)
{
    ErrorBoxCatcher catcher;
    bool secondReturnedAtOnce = false;
    catcher.whileOpen = [&](const ErrorBoxCatcher::Box &box) {
        if (box.text == "first.") {
            FailureGuard::showError("second");
            secondReturnedAtOnce = catcher.boxes.size() == 1;
        }
    };
    FailureGuard::showError("first");

    EXPECT_TRUE(secondReturnedAtOnce);
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[0].text, "first.");
    EXPECT_EQ(catcher.boxes[1].text, "second.");
}

// Over the window on show every failure comes up in the same box, a child
// of the window that goes with it; with no window on show, each failure's
// box goes when it is closed.
TEST(FailureGuard, OnlyTheBoxOverTheWindowIsKept)
{
    ErrorBoxCatcher catcher;
    std::vector<QPointer<QMessageBox>> shown;
    catcher.whileOpen = [&](const ErrorBoxCatcher::Box &) {
        shown.emplace_back(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
    };
    const auto messageBoxes = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.cbegin(), windows.cend(),
                             [](QWidget *widget) { return qobject_cast<QMessageBox *>(widget) != nullptr; });
    };

    FailureGuard::showError("before the window");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].isNull());
    EXPECT_EQ(messageBoxes(), 0);

    auto window = std::make_unique<QWidget>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    FailureGuard::setBoxOwner(window.get());
    FailureGuard::showError("first");
    FailureGuard::showError("second");
    FailureGuard::setBoxOwner(nullptr);

    ASSERT_EQ(catcher.boxes.size(), 3u);
    EXPECT_EQ(catcher.boxes[1].text, "first.");
    EXPECT_EQ(catcher.boxes[2].text, "second.");
    EXPECT_EQ(catcher.boxes[2].icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.boxes[2].format, Qt::PlainText);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_FALSE(shown[1].isNull());
    EXPECT_EQ(shown[1], shown[2]);
    EXPECT_EQ(shown[1]->parentWidget(), window.get());
    window.reset();
    EXPECT_TRUE(shown[1].isNull());
}
