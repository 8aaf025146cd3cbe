#include "fullscreenaction.h"
#include "scenefit.h"
#include "scenescaler.h"

#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QSize scene(972, 721);

} // namespace

// The scene takes the larger scale its window allows, keeps its aspect and
// stands centred; at its designed size it is drawn as designed.
TEST(SceneFit, LargestScaleCentred)
{
    struct Case {
        std::string what;
        QSize area;
        double scale;
        QPoint origin;
    };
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
        const SceneFit fit = SceneFit::within(c.area, scene);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.what;
        EXPECT_EQ(fit.origin, c.origin) << c.what;
    }
}

// The scene is laid out once at the start and again at every new size.
TEST(SceneScaler, FitsTheSceneAtEveryResize)
{
    QWidget window;
    window.resize(scene);
    std::vector<SceneFit> fits;
    new SceneScaler(window, scene, [&](const SceneFit &fit) { fits.push_back(fit); });
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_DOUBLE_EQ(fits.back().scale, 1.0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(1944, 1600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fits.back().scale == 2.0; }));
    EXPECT_DOUBLE_EQ(fits.back().scale, 2.0);
    EXPECT_EQ(fits.back().origin, QPoint(0, 79));
}

// F11 and the platform's full-screen key toggle full screen, Escape leaves
// it, and other keys change nothing.
TEST(FullScreenAction, ToggleAndLeave)
{
    QWidget window;
    window.resize(scene);
    new FullScreenAction(window);
    window.show();
    // The action's keys are the active window's.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow *handle = window.windowHandle();

    QTest::keyClick(handle, Qt::Key_F11);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(handle, Qt::Key_F11);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);

    QTest::keyClick(handle, Qt::Key_F11);
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);

    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
        SCOPED_TRACE(key.toString().toStdString());
        QTest::keySequence(handle, key);
        EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(handle, Qt::Key_Escape);
        EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    }
    QTest::keyClick(handle, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
}
