// wheelword on a private X server: the host types the word through XTest
// into the dialog, and the board, the keys and Ctrl+N play it.
#include "displayfixture.h"
#include "gameprocess.h"
#include "gamescreen.h"
#include "xscreen.h"

#include <X11/keysym.h>

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The program's title, as FailureGuard gives it.
const QString dialogTitle = QStringLiteral("wheelword");
const QString program = QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword");
// The virtual display's screen, as VirtualDisplay makes it.
const QRect screenArea(0, 0, 1280, 1024);

class OwnWordOnX : public DisplayFixture {
protected:
    void startGame() { game = std::make_unique<GameProcess>(program, display->name(), GameProcess::CopyOfPictures); }

    // Types the word into the dialog once it shows, and Enter.
    void answer(std::initializer_list<unsigned long> keysyms)
    {
        ASSERT_TRUE(screen->waitForWindow(dialogTitle, 20s).has_value()) << "no dialog for the word";
        for (unsigned long keysym : keysyms)
            screen->pressKey(dialogTitle, keysym);
        screen->pressKey(dialogTitle, XK_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->findWindow(dialogTitle); }, 20000)) << "the word was not taken";
    }

    // The cells that show something other than a covered cell.
    std::vector<int> opened(int count)
    {
        std::vector<int> shown;
        for (int n = 1; n <= count; ++n)
            if (window->cell(n) != covered)
                shown.push_back(n);
        return shown;
    }
    bool waitForOpened(int count, const std::vector<int> &expected)
    {
        return QTest::qWaitFor([&] { return opened(count) == expected; }, 10000);
    }

    std::unique_ptr<GameProcess> game;
    std::unique_ptr<GameScreen> window;
    QImage covered;
};

} // namespace

// Cancel at the start ends the program with status 0, and no game window
// ever shows.
TEST_F(OwnWordOnX, CancelAtTheStartEndsTheProgram)
{
    startGame();
    ASSERT_TRUE(screen->waitForWindow(dialogTitle, 20s).has_value());
    screen->pressKey(dialogTitle, XK_Escape);
    const std::optional<int> status = game->waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program runs on";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(screen->findWindow(QStringLiteral("Form1")));
}

// A word typed in gives a centred window with a covered cell for each of
// its letters; clicks and keys open them; Ctrl+N hides a shorter word,
// every cell covered; and Ctrl+N in mid-spin waits for the wheel to stop.
TEST_F(OwnWordOnX, PlaysTheTypedWordAndNewOnes)
{
    startGame();
    // "ШАлаш", in mixed case: Ш А Л А Ш.
    answer({XK_Cyrillic_SHA, XK_Cyrillic_A, XK_Cyrillic_el, XK_Cyrillic_a, XK_Cyrillic_sha});
    // No window manager, no frame: once placed at its first showing, the
    // inside stands in the screen's middle.
    std::optional<QRect> client;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        client = screen->findWindow(QStringLiteral("Form1"));
        return client && client->center() == screenArea.center();
    }, 20000)) << "the window is not centred";
    ASSERT_TRUE(client.has_value());
    window = std::make_unique<GameScreen>(*screen, *client);
    ASSERT_TRUE(window->waitForFirstPaint(10s));

    covered = window->cell(1);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(window->cell(n), covered) << "cell " << n << " is not covered";
    EXPECT_NE(window->cell(6), covered) << "a sixth cell for a word of five letters";

    window->clickCell(3);
    EXPECT_TRUE(waitForOpened(6, {3, 6}));
    screen->pressKey(QStringLiteral("Form1"), XK_Cyrillic_sha);
    EXPECT_TRUE(waitForOpened(6, {1, 3, 5, 6}));
    screen->pressKey(QStringLiteral("Form1"), XK_2);
    EXPECT_TRUE(waitForOpened(6, {1, 2, 3, 4, 5, 6}));

    screen->pressKey(QStringLiteral("Form1"), XK_n, true);
    answer({XK_Cyrillic_ka, XK_Cyrillic_o, XK_Cyrillic_te});
    EXPECT_TRUE(waitForOpened(5, {4, 5})) << "the new word's three cells are not all covered";
    screen->pressKey(QStringLiteral("Form1"), XK_Cyrillic_o);
    EXPECT_TRUE(waitForOpened(5, {2, 4, 5}));

    // A spin caught running: a spin of one step is over before it is seen.
    bool running = false;
    for (int attempt = 0; attempt < 5 && !running; ++attempt) {
        const QImage before = window->statusArea();
        screen->pressKey(QStringLiteral("Form1"), XK_Return);
        running = QTest::qWaitFor([&] { return GameScreen::redPixels(window->statusArea()) == 0; }, 3000);
        if (!running)
            ASSERT_TRUE(window->waitForRest(before, 20s).settled);
    }
    ASSERT_TRUE(running);
    screen->pressKey(QStringLiteral("Form1"), XK_n, true);
    ASSERT_TRUE(screen->waitForWindow(dialogTitle, 20s).has_value());
    // The dialog is on a wheel at rest: the outcome shows and stays. Its
    // start is read, where the dialog, centred over the window, leaves it be.
    const QRect statusStart(0, 200, 340, 60);
    const QImage outcome = window->grabPlaced(statusStart);
    EXPECT_GT(GameScreen::redPixels(outcome), 300) << "the dialog came in mid-spin";
    EXPECT_FALSE(QTest::qWaitFor([&] { return window->grabPlaced(statusStart) != outcome; }, 1500)) << "the wheel turns on";
    screen->pressKey(dialogTitle, XK_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->findWindow(dialogTitle); }, 20000));
    EXPECT_TRUE(waitForOpened(5, {2, 4, 5})) << "Cancel changed the board";
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
