#include "displayfixture.h"
#include "gameprocess.h"
#include "gamescreen.h"
#include "xscreen.h"

#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A key typed, and every cell that shows its letter once the game has
// taken it. A key that opens nothing leaves the set as it was; the next key
// that opens a cell shows that it was taken, since keys come in order.
struct TypedKey {
    unsigned long keysym;
    std::set<int> opened;
};

std::string describe(const std::set<int> &cells)
{
    std::string text = "{ ";
    for (int n : cells)
        text += std::to_string(n) + " ";
    return text + "}";
}

class KeysOnX : public DisplayFixture {
protected:
    // Starts the edition's program and waits for its first frame.
    void start(int edition)
    {
        game = std::make_unique<GameProcess>(QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition),
                                             display->name(), GameProcess::CopyOfPictures);
        const auto client = screen->waitForWindow("Form1", 20s);
        ASSERT_TRUE(client.has_value());
        window = std::make_unique<GameScreen>(*screen, *client);
        ASSERT_TRUE(window->waitForFirstPaint(10s));
        cellCount = edition == 4 ? 7 : 10;
        covered.clear();
        for (int n = 1; n <= cellCount; ++n)
            covered.push_back(window->cell(n));
    }

    std::set<int> openedOnScreen()
    {
        std::set<int> shown;
        for (int n = 1; n <= cellCount; ++n)
            if (window->cell(n) != covered[size_t(n - 1)])
                shown.insert(n);
        return shown;
    }

    void type(const std::vector<TypedKey> &keys)
    {
        for (const TypedKey &key : keys) {
            screen->pressKey("Form1", key.keysym);
            // A key's cells repaint within tens of milliseconds. The sets
            // add up, so after one key goes wrong the rest would only wait
            // out their time.
            std::set<int> shown;
            const bool taken = QTest::qWaitFor([&] { return (shown = openedOnScreen()) == key.opened; }, 3000);
            EXPECT_TRUE(taken) << "after keysym 0x" << std::hex << key.keysym << " the cells " << describe(shown)
                               << " show a letter, not " << describe(key.opened);
            if (!taken)
                return;
        }
    }

    std::unique_ptr<GameProcess> game;
    std::unique_ptr<GameScreen> window;
    int cellCount = 0;
    std::vector<QImage> covered;
};

} // namespace

// The digits on the main row and the keypad open the cell at their place,
// 0 the tenth.
TEST_F(KeysOnX, DigitsOpenTheirCells)
{
    start(1);
    type({
        {XK_1, {1}},
        {XK_2, {1, 2}},
        {XK_3, {1, 2, 3}},
        {XK_4, {1, 2, 3, 4}},
        {XK_5, {1, 2, 3, 4, 5}},
        {XK_KP_6, {1, 2, 3, 4, 5, 6}},
        {XK_KP_7, {1, 2, 3, 4, 5, 6, 7}},
        {XK_KP_8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {XK_KP_9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {XK_0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    });
}

// Edition 4's word ends at cell 7: the digits past it open nothing.
TEST_F(KeysOnX, DigitsPastTheLastCellDoNothing)
{
    start(4);
    type({{XK_8, {}}, {XK_9, {}}, {XK_0, {}}, {XK_KP_8, {}}, {XK_KP_0, {}}, {XK_KP_7, {7}}});
}

// A Cyrillic letter, small or capital, opens every cell that holds it:
// both О of ХЛОРОФИТУМ.
TEST_F(KeysOnX, EitherCaseOfALetterOpensItsCells)
{
    for (unsigned long keysym : {XK_Cyrillic_o, XK_Cyrillic_O}) {
        SCOPED_TRACE(keysym);
        start(3);
        type({{keysym, {3, 5}}});
    }
}

// A whole game from the keyboard alone: Space spins, the letters open the
// word; a letter not in it, or a Latin look-alike, opens nothing.
TEST_F(KeysOnX, AWholeGameFromTheKeyboard)
{
    start(5);
    const QImage before = window->statusArea();
    screen->pressKey("Form1", XK_space);
    // The longest spin, 31 steps of 250 ms, rests within 9 s.
    EXPECT_TRUE(window->waitForRest(before, 20s).settled);

    // САНСЕВЬЕРА
    type({
        {XK_Cyrillic_es, {1, 4}},
        {XK_Cyrillic_A, {1, 2, 4, 10}},
        {XK_Cyrillic_o, {1, 2, 4, 10}},
        {XK_c, {1, 2, 4, 10}},
        {XK_Cyrillic_en, {1, 2, 3, 4, 10}},
        {XK_Cyrillic_IE, {1, 2, 3, 4, 5, 8, 10}},
        {XK_Cyrillic_ve, {1, 2, 3, 4, 5, 6, 8, 10}},
        {XK_Cyrillic_SOFTSIGN, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {XK_Cyrillic_er, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    });
    EXPECT_TRUE(game->isRunning());
}
