#include "boardpicture.h"
#include "displayfixture.h"
#include "gameprocess.h"
#include "gamescreen.h"
#include "picture.h"
#include "pictureloader.h"
#include "virtualdisplay.h"
#include "wheelorder.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QDir>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace std::chrono_literals;

namespace {

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

QImage sectorPicture(std::string_view path)
{
    auto picture = PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(path));
    return GameScreen::drawn(*picture);
}

struct EditionCase {
    int edition;
    QPoint position;
    std::vector<std::set<int>> letterGroups;  // cells that share a letter
};

std::set<int> groupOf(const EditionCase &c, int n)
{
    for (const auto &group : c.letterGroups)
        if (group.count(n))
            return group;
    return {n};
}

class GameOnX : public DisplayFixture {};

} // namespace

// Each program opens where it is designed to, 972 x 721 inside, titled
// "Form1"; a click on a cell uncovers exactly the cells with its letter.
TEST_F(GameOnX, EachProgramOpensAndUncoversItsWord)
{
    const std::vector<EditionCase> editions = {
        {1, {177, 108}, {}},
        {2, {177, 108}, {{5, 7}}},
        {3, {200, 147}, {{3, 5}}},
        {4, {247, 118}, {}},
        {5, {269, 54}, {{1, 4}, {2, 10}, {5, 8}}},
    };
    for (const EditionCase &c : editions) {
        SCOPED_TRACE("edition " + std::to_string(c.edition));
        GameProcess game(program(c.edition), display->name(), GameProcess::CopyOfPictures);
        const auto client = screen->waitForWindow("Form1", 20s);
        ASSERT_TRUE(client.has_value());
        EXPECT_EQ(*client, QRect(c.position, QSize(972, 721)));
        GameScreen window(*screen, *client);
        ASSERT_TRUE(window.waitForFirstPaint(10s));

        const int cellCount = c.edition == 4 ? 7 : 10;
        std::vector<QImage> covered;
        for (int n = 1; n <= cellCount; ++n)
            covered.push_back(window.cell(n));
        auto uncoveredOnScreen = [&] {
            std::set<int> shown;
            for (int n = 1; n <= cellCount; ++n)
                if (window.cell(n) != covered[n - 1])
                    shown.insert(n);
            return shown;
        };

        // A cell repaints within tens of milliseconds of its click. Once
        // one click goes wrong every later set is off by it too: the
        // edition's other clicks would only wait out their time.
        std::set<int> uncovered;
        bool opened = true;
        for (int n = 1; n <= cellCount && opened; ++n) {
            if (uncovered.count(n))
                continue;
            const std::set<int> group = groupOf(c, n);
            uncovered.insert(group.begin(), group.end());
            window.clickCell(n);
            std::set<int> shown;
            opened = QTest::qWaitFor([&] { return (shown = uncoveredOnScreen()) == uncovered; }, 3000);
            EXPECT_TRUE(opened) << "after a click on cell " << n << ", " << shown.size() << " cells show a letter";
        }
        if (opened)
            EXPECT_EQ(uncovered.size(), size_t(cellCount));
    }
}

// Each program's first frame shows exactly its word's cells, covered: the
// seven of edition 4 leave the last three recesses of the painted row empty.
TEST_F(GameOnX, FirstFrameShowsTheWordsCells)
{
    std::vector<QImage> sectors;
    for (const WheelSector &sector : wheelOrder)
        sectors.push_back(sectorPicture(sector.picture).convertToFormat(QImage::Format_RGB32));
    for (const auto &[edition, letters] : {std::pair{1, 10}, std::pair{2, 10}, std::pair{3, 10}, std::pair{4, 7},
                                           std::pair{5, 10}}) {
        SCOPED_TRACE("edition " + std::to_string(edition));
        GameProcess game(program(edition), display->name(), GameProcess::CopyOfPictures);
        const auto client = screen->waitForWindow("Form1", 20s);
        ASSERT_TRUE(client.has_value());
        GameScreen window(*screen, *client);
        ASSERT_TRUE(window.waitForFirstPaint(10s));
        const QImage shown = window.window().convertToFormat(QImage::Format_RGB32);
        const auto picture = std::find_if(sectors.begin(), sectors.end(), [&](const QImage &sector) {
            return GameScreen::differingPixels(shown, sector) == 0;
        });
        ASSERT_NE(picture, sectors.end()) << "the first frame shows no sector's picture";

        for (int n = 1; n <= 10; ++n) {
            const QRect place = GameScreen::cellRect(n);
            const QImage cell = shown.copy(place);
            if (n > letters) {
                EXPECT_EQ(cell, picture->copy(place)) << "place " << n << " is not the picture's empty recess";
                continue;
            }
            // A covered cell: black, with its blue question mark.
            int black = 0, blue = 0;
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x) {
                    const QRgb p = cell.pixel(x, y);
                    black += p == qRgb(0, 0, 0);
                    blue += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
                }
            EXPECT_GT(black, cell.width() * cell.height() / 2) << "cell " << n << " is not covered";
            EXPECT_GT(blue, 30) << "cell " << n << " shows no question mark";
        }
    }
}

// A spin hides the status line, then shows it again over the picture of the
// sector where the wheel stopped.
TEST_F(GameOnX, SpinEndsWithTheStatusLineOverASector)
{
    GameProcess game(program(1), display->name(), GameProcess::CopyOfPictures);
    const auto client = screen->waitForWindow("Form1", 20s);
    ASSERT_TRUE(client.has_value());
    GameScreen window(*screen, *client);
    ASSERT_TRUE(window.waitForFirstPaint(10s));

    std::vector<QImage> sectors;
    for (const WheelSector &sector : wheelOrder)
        sectors.push_back(sectorPicture(sector.picture));

    // A one-step spin shows no hidden phase; a few spins see a longer one.
    // A one-step spin from the + sector rests where it stood, and no one can
    // see it turn.
    bool sawHidden = false;
    bool restsOnPlus = false;
    for (int spin = 0; spin < 6 && !sawHidden; ++spin) {
        const QImage before = window.statusArea();
        window.clickSpinButton();
        const GameScreen::Rest rest = window.waitForRest(before, 30s);
        if (!rest.started && restsOnPlus)
            continue;
        ASSERT_TRUE(rest.settled);
        sawHidden = rest.sawStatusHidden;

        const QImage shown = window.window();
        EXPECT_GT(GameScreen::redPixels(shown.copy(GameScreen::statusRect())), 300);
        std::vector<size_t> matching;
        for (size_t i = 0; i < sectors.size(); ++i)
            if (GameScreen::differingPixels(shown, sectors[i]) == 0)
                matching.push_back(i);
        EXPECT_EQ(matching.size(), 1u) << "the wheel rests on one sector picture";
        restsOnPlus = matching == std::vector<size_t>{0};
    }
    EXPECT_TRUE(sawHidden);
}

// Enter and Space on the focused button spin the wheel.
TEST_F(GameOnX, EnterAndSpaceSpin)
{
    for (unsigned long key : {XK_Return, XK_space}) {
        SCOPED_TRACE(key);
        GameProcess game(program(2), display->name(), GameProcess::CopyOfPictures);
        const auto client = screen->waitForWindow("Form1", 20s);
        ASSERT_TRUE(client.has_value());
        GameScreen window(*screen, *client);
        ASSERT_TRUE(window.waitForFirstPaint(10s));
        const QImage before = window.statusArea();

        screen->pressKey("Form1", key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.statusArea() != before; }, 10000));
        EXPECT_TRUE(window.waitForRest(before, 30s).settled);
    }
}

// With no picture folder, the program first shows an error box titled with
// its own name, then opens its window on the built-in board picture.
TEST_F(GameOnX, WithoutPicturesReportsThenShowsTheBoard)
{
    GameProcess game(program(1), display->name(), GameProcess::EmptyFolder);
    ASSERT_TRUE(screen->waitForWindow("wheelword1", 20s).has_value());
    EXPECT_FALSE(screen->findWindow("Form1").has_value());

    screen->pressKey("wheelword1", XK_Return);
    const auto client = screen->waitForWindow("Form1", 20s);
    ASSERT_TRUE(client.has_value());
    EXPECT_FALSE(screen->findWindow("wheelword1").has_value());
    GameScreen window(*screen, *client);

    auto board = loadBoardPicture();
    const QImage expected = GameScreen::drawn(*board);
    ASSERT_TRUE(window.waitForFirstPaint(10s));
    const QImage shown = window.window();
    const int differing = GameScreen::differingPixels(shown, expected);
    EXPECT_EQ(differing, 0) << "pixels differ from the board picture";
    if (differing)
        shown.save(QStringLiteral("%1/board-shown.png").arg(QDir::tempPath()));

    // Beyond the 960 x 720 picture the window's background shows.
    const QRgb background = shown.pixel(971, 0);
    for (int y = 0; y < 721; ++y)
        for (int x = 960; x < 972; ++x)
            ASSERT_EQ(shown.pixel(x, y), background) << x << "," << y;
    for (int x = 0; x < 972; ++x)
        ASSERT_EQ(shown.pixel(x, 720), background) << x;
    EXPECT_TRUE(game.isRunning());
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
