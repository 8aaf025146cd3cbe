/*
 * Runs SceneLetterbox::within over a table of window sizes and compares the scale and top-left
 * corner it gives with worked values. The expected scale is the smaller of width / 972 and height
 * / 721, and the origin is half of what the drawn scene leaves free on each axis.
 */
#include "sceneletterbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QSize scene(972, 721);

} // namespace

// The scene takes the larger scale its window allows, keeps its aspect and
// stands centred; at its designed size it is drawn as designed.
TEST(SceneLetterbox, LargestScaleCentred)
{
    struct Case {
        std::string what;
        QSize area;
        double scale;
        QPoint origin;
    };
    // For 1600 x 1200, 1600 / 972 = 1.646 is below 1200 / 721 = 1.664, so the width decides. The
    // 1187 drawn rows leave 13 free, and half of that is cut down to 6.
    const std::vector<Case> cases = {
        {"as designed", {972, 721}, 1.0, {0, 0}},
        {"twice the size", {1944, 1442}, 2.0, {0, 0}},
        {"full screen at 1920 x 1080: bands left and right", {1920, 1080}, 1080.0 / 721, {(1920 - 1456) / 2, 0}},
        {"full screen at 3840 x 2160: a 2912 x 2160 scene", {3840, 2160}, 2160.0 / 721, {464, 0}},
        {"full screen at 1600 x 1200: 1186.8 rows drawn as 1187", {1600, 1200}, 1600.0 / 972, {0, 6}},
        {"full screen at 1280 x 800: 1078.5 columns drawn as 1079", {1280, 800}, 800.0 / 721, {100, 0}},
        {"tall: bands above and below", {972, 1442}, 1.0, {0, 360}},
        {"wide: bands left and right", {2000, 721}, 1.0, {514, 0}},
        {"smaller than designed", {486, 721}, 0.5, {0, 180}},
    };
    for (const Case &c : cases) {
        const SceneLetterbox box = SceneLetterbox::within(c.area, scene);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.what;
        EXPECT_EQ(box.origin, c.origin) << c.what;
    }
}
