#include "openinggeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QSize client(972, 721);
// The frame openbox gives the window: one pixel round it, a 20 px title bar.
const QMargins openbox(1, 20, 1, 1);
const QPoint edition3(200, 147);
const QPoint edition5(269, 54);

struct FitCase {
    std::string screen;
    QRect available;
    double desktopScale;
    QPoint designed;
    double scale;
    QPoint frameTopLeft;
};

} // namespace

// The window takes the desktop's scale where its frame fits, else the largest
// quarter step that fits and never less than 1; its frame stays at its designed
// place where it fits, moves the least onto the area where it does not, and
// goes to the area's top-left corner where it cannot geometry.
TEST(OpeningGeometry, ChoosesTheScaleAndThePlace)
{
    const std::vector<FitCase> cases = {
        {"1920x1080 at 100 %", {0, 0, 1920, 1080}, 1.0, edition3, 1.0, edition3},
        {"1920x1080 at 125 %", {0, 0, 1920, 1080}, 1.25, edition3, 1.25, edition3},
        {"1920x1080 at 150 %: 1103 px high", {0, 0, 1920, 1080}, 1.5, edition3, 1.25, edition3},
        {"1920x1080 at 175 %", {0, 0, 1920, 1080}, 1.75, edition5, 1.25, edition5},
        {"1920x1080 at 200 %", {0, 0, 1920, 1080}, 2.0, edition5, 1.25, edition5},
        {"1366x768 at 100 %, edition 3", {0, 0, 1366, 768}, 1.0, edition3, 1.0, {200, 26}},
        {"1366x768 at 100 %, edition 5", {0, 0, 1366, 768}, 1.0, edition5, 1.0, {269, 26}},
        {"1366x768 at 110 %: no step between 1 and 1.1", {0, 0, 1366, 768}, 1.1, edition3, 1.0, {200, 26}},
        {"2560x1440 at 150 %", {0, 0, 2560, 1440}, 1.5, edition3, 1.5, edition3},
        {"3840x2160 at 200 %", {0, 0, 3840, 2160}, 2.0, edition5, 2.0, edition5},
        {"1920x1200 at 150 %: fits, but not below y = 147", {0, 0, 1920, 1200}, 1.5, edition3, 1.5, {200, 97}},
        {"1024x768: moved left and up", {0, 0, 1024, 768}, 1.0, edition5, 1.0, {50, 26}},
        {"a second screen to the right", {1920, 0, 1366, 768}, 1.0, {2100, 147}, 1.0, {2100, 26}},
        {"800x600: too small at scale 1", {0, 0, 800, 600}, 1.0, edition3, 1.0, {0, 0}},
        {"1366x768 under a 32 px panel", {0, 32, 1366, 736}, 1.0, edition5, 1.0, {0, 32}},
        {"1920x1080 at 75 %", {0, 0, 1920, 1080}, 0.75, edition3, 0.75, edition3},
    };
    for (const FitCase &c : cases) {
        const OpeningGeometry geometry = OpeningGeometry::choose(client, openbox, c.desktopScale, c.available, c.designed);
        EXPECT_DOUBLE_EQ(geometry.scale, c.scale) << c.screen;
        EXPECT_EQ(geometry.frameTopLeft, c.frameTopLeft) << c.screen;
    }
}

// A frame one pixel too large for the area is one step too large: the
// frame's own pixels count, and the size is rounded as Qt rounds it.
TEST(OpeningGeometry, CountsTheFrameToThePixel)
{
    // 721 x 1.5 = 1081.5, which Qt draws 1082 high.
    const QSize at150 = OpeningGeometry::scaled(client, 1.5);
    EXPECT_EQ(at150, QSize(1458, 1082));
    const QRect exact(0, 0, 1460, 1082 + 21);
    EXPECT_DOUBLE_EQ(OpeningGeometry::choose(client, openbox, 1.5, exact, {}).scale, 1.5);
    EXPECT_DOUBLE_EQ(OpeningGeometry::choose(client, openbox, 1.5, exact.adjusted(0, 0, 0, -1), {}).scale, 1.25);
    EXPECT_DOUBLE_EQ(OpeningGeometry::choose(client, openbox, 1.5, exact.adjusted(0, 0, -1, 0), {}).scale, 1.25);
}

// With no designed place the frame stands in the middle of the free area,
// at the scale a designed window gets; too big for the area, it goes to the
// area's top-left corner.
TEST(OpeningGeometry, CentresAWindowWithNoDesignedPlace)
{
    const std::vector<FitCase> cases = {
        // 974 x 742 outside: (1920 - 974) / 2, (1080 - 742) / 2.
        {"1920x1080 at 100 %", {0, 0, 1920, 1080}, 1.0, {}, 1.0, {473, 169}},
        // A panel at the top: the middle of what it leaves.
        {"1920x1080 at 100 %, 32 px panel", {0, 32, 1920, 1048}, 1.0, {}, 1.0, {473, 185}},
        // 1217 x 922 outside at 1.25.
        {"1920x1080 at 200 %", {0, 0, 1920, 1080}, 2.0, {}, 1.25, {351, 79}},
        {"1366x768 at 100 %", {0, 0, 1366, 768}, 1.0, {}, 1.0, {196, 13}},
        {"second screen at 1920, 0", {1920, 0, 1280, 1024}, 1.0, {}, 1.0, {2073, 141}},
        {"800x600: no room", {0, 0, 800, 600}, 1.0, {}, 1.0, {0, 0}},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.screen);
        const OpeningGeometry geometry = OpeningGeometry::centred(client, openbox, c.desktopScale, c.available);
        EXPECT_EQ(geometry.scale, c.scale);
        EXPECT_EQ(geometry.frameTopLeft, c.frameTopLeft);
    }
}
