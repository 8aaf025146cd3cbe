#include "jpegreading.h"
#include "wheelorder.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString pictureFolder = QStringLiteral(WHEELWORD_PICTURE_DIR);
const QString boardPicture = QStringLiteral(WHEELWORD_BOARD_PICTURE);

constexpr const char *sectorNames[] = {"0", "10", "20", "30", "40", "50", "60", "70",
                                       "80", "90", "100", "110", "120", "p", "plus", "b"};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sectorPicture(const char *name)
{
    return contentOf(QDir(pictureFolder).filePath(QString::fromLatin1(name) + ".jpg"));
}

// A decoded picture's pixels as RGB triples, 960 wide.
using Rgb = std::vector<unsigned char>;

int channel(const Rgb &rgb, int x, int y, int c) { return rgb[(std::size_t(y) * 960 + x) * 3 + c]; }

int brightestIn(const Rgb &rgb, const QRect &area)
{
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int c = 0; c < 3; ++c)
                brightest = std::max(brightest, channel(rgb, x, y, c));
    return brightest;
}

// The mean of each channel over area.
std::array<double, 3> meanIn(const Rgb &rgb, const QRect &area)
{
    std::array<double, 3> sum{};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += channel(rgb, x, y, c);
    for (double &value : sum)
        value /= double(area.width()) * area.height();
    return sum;
}

// Where the window puts cell 1 <= n <= 10: a word of seven letters fills the first seven.
QRect cellRect(int n) { return QRect(80 + 72 * (n - 1), 88, 65, 81); }

// The board picture first, then the sixteen sector pictures, by name.
std::vector<std::pair<std::string, Rgb>> decodedPictures()
{
    std::vector<std::pair<std::string, Rgb>> pictures;
    pictures.emplace_back("board", decodeRgb(contentOf(boardPicture)));
    for (const char *name : sectorNames)
        pictures.emplace_back(name, decodeRgb(sectorPicture(name)));
    return pictures;
}

void expectWholeWindowColourBaseline(const QByteArray &file)
{
    const std::optional<JpegHeader> header = readJpegHeader(file);
    ASSERT_TRUE(header) << "not a JPEG file";
    EXPECT_EQ(header->width, 960);
    EXPECT_EQ(header->height, 720);
    EXPECT_EQ(header->components, 3);
    EXPECT_TRUE(header->yCbCr);
    EXPECT_FALSE(header->progressive);
}

} // namespace

// Every file the game names in its wheel order is there, a colour baseline
// JPEG the size of the window's picture.
TEST(SectorPictures, EveryNameIsAWholeWindowColourBaselineJpeg)
{
    for (const char *name : sectorNames) {
        SCOPED_TRACE(name);
        const QByteArray file = sectorPicture(name);
        ASSERT_FALSE(file.isEmpty()) << "missing or empty";
        expectWholeWindowColourBaseline(file);
    }
}

// The game shows picture n while its status line gives sector n's message, so
// the painted wheel must turn in the game's own order: each sector's picture
// is one of the painted files, and its printed number is its message.
TEST(SectorPictures, PaintedOrderIsTheGamesWheelOrder)
{
    std::vector<std::string> named;
    for (const WheelSector &sector : wheelOrder) {
        SCOPED_TRACE(sector.picture);
        named.emplace_back(sector.fileName());
        // Point sectors show their number as the message; 0 passes the turn.
        if (std::isdigit(static_cast<unsigned char>(sector.label[0])) && sector.label[0] != '0')
            EXPECT_EQ(sector.label, sector.message);
    }
    std::vector<std::string> painted;
    for (const char *name : sectorNames)
        painted.push_back(std::string(name) + ".jpg");
    std::sort(named.begin(), named.end());
    std::sort(painted.begin(), painted.end());
    EXPECT_EQ(named, painted);
}

// Each picture shows the wheel turned to another sector.
TEST(SectorPictures, NoTwoPicturesAreTheSame)
{
    for (const char *first : sectorNames)
        for (const char *second : sectorNames)
            if (std::string(first) < second)
                EXPECT_NE(sectorPicture(first), sectorPicture(second)) << first << " and " << second;
}

// The window writes its status line and spin button over the picture; there
// it stays dark in every position, with nothing of the wheel.
TEST(SectorPictures, OverlaidAreasStayDark)
{
    struct Area {
        const char *what;
        QRect rect;
    };
    const Area areas[] = {
        // As wide as the longest message, "Какую букву открыть?".
        {"status line", QRect(0, 200, 790, 83)},
        {"spin button", QRect(264, 624, 289, 41)},
    };
    for (const auto &[name, rgb] : decodedPictures()) {
        ASSERT_EQ(rgb.size(), std::size_t(960 * 720 * 3)) << name;
        for (const Area &area : areas)
            EXPECT_LT(brightestIn(rgb, area.rect), 100) << area.what << " in " << name;
    }
}

// The black cells stand in the recesses of the letter row: right round each
// cell the recess is dark, so no blank tile shows beside a word's cell.
TEST(LetterRow, EveryCellHidesItsWholeTile)
{
    for (const auto &[name, rgb] : decodedPictures()) {
        ASSERT_FALSE(rgb.empty()) << name;
        for (int n = 1; n <= 10; ++n) {
            const QRect cell = cellRect(n);
            const QRect rim[] = {
                QRect(cell.left(), cell.top() - 1, cell.width(), 1),
                QRect(cell.left(), cell.bottom() + 1, cell.width(), 1),
                QRect(cell.left() - 1, cell.top(), 1, cell.height()),
                QRect(cell.right() + 1, cell.top(), 1, cell.height()),
            };
            for (const QRect &edge : rim)
                EXPECT_LT(brightestIn(rgb, edge), 50) << "round cell " << n << " in " << name;
        }
    }
}

// Every place of the row holds the same lit blank tile in every picture, so
// a seven-letter word leaves three tiles like the rest, whatever the wheel shows.
TEST(LetterRow, EveryPlaceHoldsTheSameBlankTile)
{
    const auto pictures = decodedPictures();
    ASSERT_FALSE(pictures.front().second.empty()) << "board";
    const QRect inside(4, 4, 57, 73);  // a tile's face, clear of its bevel
    const std::array<double, 3> first = meanIn(pictures.front().second, inside.translated(cellRect(1).topLeft()));
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 80.0) << "the blank tile is not lit";
    for (const auto &[name, rgb] : pictures) {
        ASSERT_FALSE(rgb.empty()) << name;
        for (int n = 1; n <= 10; ++n) {
            const std::array<double, 3> tile = meanIn(rgb, inside.translated(cellRect(n).topLeft()));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(tile[c], first[c], 2.0) << "tile " << n << " in " << name << ", channel " << c;
        }
    }
}

// The built-in board picture is the window's first image: baseline JFIF at 96 dpi.
TEST(BoardPicture, IsColourBaselineJfifAt96Dpi)
{
    const QByteArray file = contentOf(boardPicture);
    expectWholeWindowColourBaseline(file);
    const std::optional<JpegHeader> header = readJpegHeader(file);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->jfif);
    EXPECT_EQ(header->densityUnit, 1);
    EXPECT_EQ(header->xDensity, 96);
    EXPECT_EQ(header->yDensity, 96);
}

// Linking the board library is all a program does to open ":/board.jpg".
TEST(BoardPicture, ResourceHoldsTheGeneratedBoard)
{
    QFile resource(QStringLiteral(":/board.jpg"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray embedded = resource.readAll();
    EXPECT_FALSE(embedded.isEmpty());
    EXPECT_EQ(embedded, contentOf(boardPicture));
}
