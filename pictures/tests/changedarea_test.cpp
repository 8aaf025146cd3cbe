#include "changedarea.h"

#include <QRect>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Three rows of eleven pixels, more than a word of bytes even in grey, with
// two bytes past each row that no one owns.
constexpr int Columns = 11, Rows = 3, Padding = 2;

struct Bitmap {
    int pixel;
    std::vector<uchar> bytes;

    explicit Bitmap(int pixel, uchar fill) : pixel(pixel), bytes(std::size_t(line()) * Rows, fill) {}
    int line() const { return Columns * pixel + Padding; }
    uchar &at(int x, int y, int byte = 0) { return bytes[std::size_t(y * line() + x * pixel + byte)]; }
};

struct OverwriteCase {
    const char *name;
    int pixel;
    // Bytes that differ in the new bitmap: x, y, and which byte of the pixel.
    std::vector<QPoint> pixels;
    int byte;
    QRect expected; // with rows starting at y = 10
};

class Overwrite : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(Overwrite, WritesTheNewPixelsAndGivesTheirBox)
{
    const OverwriteCase &c = GetParam();
    Bitmap before(c.pixel, 7), after(c.pixel, 7);
    for (const QPoint &p : c.pixels)
        after.at(p.x(), p.y(), c.byte) = 200;
    // The bytes past the rows differ too, and are neither compared nor written.
    for (int y = 0; y < Rows; ++y)
        after.at(Columns, y) = 99;

    const QRect changed = ChangedArea::overwrite(before.bytes.data(), after.bytes.data(), std::size_t(before.line()),
                                                 QRect(0, 10, Columns, Rows), c.pixel);

    EXPECT_EQ(changed, c.expected);
    for (int y = 0; y < Rows; ++y) {
        EXPECT_EQ(std::memcmp(&before.at(0, y), &after.at(0, y), std::size_t(Columns * c.pixel)), 0) << "row " << y;
        EXPECT_EQ(before.at(Columns, y), 7) << "past row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChangedArea, Overwrite,
    ::testing::Values(OverwriteCase{"Alike", 4, {}, 0, QRect()},
                      OverwriteCase{"FirstPixel", 4, {{0, 0}}, 0, QRect(0, 10, 1, 1)},
                      OverwriteCase{"LastPixelsLastByte", 4, {{10, 2}}, 3, QRect(10, 12, 1, 1)},
                      OverwriteCase{"MiddleByteOfAPixel", 4, {{2, 1}}, 2, QRect(2, 11, 1, 1)},
                      OverwriteCase{"SpansOfTwoRows", 4, {{1, 0}, {9, 2}}, 1, QRect(1, 10, 9, 3)},
                      OverwriteCase{"GreyPixels", 1, {{3, 1}, {1, 1}}, 0, QRect(1, 11, 3, 1)},
                      OverwriteCase{"GreyRowWhole", 1, {{0, 2}, {10, 2}}, 0, QRect(0, 12, 11, 1)}),
    [](const ::testing::TestParamInfo<OverwriteCase> &info) { return std::string(info.param.name); });

} // namespace
