#include "jpegreading.h"
#include "wheelface.h"
#include "wheelorder.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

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
// the painted wheel must turn in the game's own order.
TEST(SectorPictures, PaintedOrderIsTheGamesWheelOrder)
{
    ASSERT_EQ(wheelFaces.size(), wheelOrder.size());
    for (std::size_t position = 0; position < wheelOrder.size(); ++position) {
        SCOPED_TRACE(position);
        const WheelFace &face = wheelFaces[position];
        EXPECT_EQ("baraban/" + std::string(face.fileName) + ".jpg", wheelOrder[position].picture);
        // Point sectors show their number as the message; 0 passes the turn.
        if (std::isdigit(static_cast<unsigned char>(face.label[0])) && face.label[0] != '0')
            EXPECT_EQ(std::string(face.label), wheelOrder[position].message);
    }
}

// Each picture shows the wheel turned to another sector.
TEST(SectorPictures, NoTwoPicturesAreTheSame)
{
    for (const char *first : sectorNames)
        for (const char *second : sectorNames)
            if (std::string(first) < second)
                EXPECT_NE(sectorPicture(first), sectorPicture(second)) << first << " and " << second;
}

// The window writes its cell row, status line and spin button over the
// picture; there it stays dark in every position, with nothing of the wheel.
TEST(SectorPictures, OverlaidAreasStayDark)
{
    struct Area {
        const char *what;
        QRect rect;
    };
    const Area areas[] = {
        {"cell row", QRect(80, 88, 714, 82)},
        // As wide as the longest message, "Какую букву открыть?".
        {"status line", QRect(0, 200, 790, 83)},
        {"spin button", QRect(264, 624, 289, 41)},
    };
    for (const char *name : sectorNames) {
        const std::vector<unsigned char> rgb = decodeRgb(sectorPicture(name));
        ASSERT_EQ(rgb.size(), std::size_t(960 * 720 * 3)) << name;
        for (const Area &area : areas) {
            int brightest = 0;
            for (int y = area.rect.top(); y <= area.rect.bottom(); ++y)
                for (int x = area.rect.left(); x <= area.rect.right(); ++x)
                    for (int c = 0; c < 3; ++c)
                        brightest = std::max<int>(brightest, rgb[(std::size_t(y) * 960 + x) * 3 + c]);
            EXPECT_LT(brightest, 100) << area.what << " in " << name << ".jpg";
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
