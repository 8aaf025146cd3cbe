/*
 * Drives a shown, active window with simulated key clicks and reads its windowState after them.
 * Each group of clicks ends with the window out of full screen, which the next group relies on.
 */
#include "fullscreenaction.h"

#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// F11 and the platform's full-screen key toggle full screen, Escape leaves
// it, and other keys change nothing.
TEST(FullScreenAction, ToggleAndLeave)
{
    QWidget window;
    window.resize(972, 721);
    new FullScreenAction(window);
    window.show();
    // The action's keys are the active window's.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The native handle exists only once the window has been created, so it is fetched after
    // show().
    QWindow *handle = window.windowHandle();

    QTest::keyClick(handle, Qt::Key_F11);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(handle, Qt::Key_F11);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);

    QTest::keyClick(handle, Qt::Key_F11);
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    // Escape in an ordinary window must not act as a toggle.
    QTest::keyClick(handle, Qt::Key_Escape);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);

    // The bindings come from the platform; with none, the loop checks nothing.
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
        SCOPED_TRACE(key.toString().toStdString());
        QTest::keySequence(handle, key);
        EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(handle, Qt::Key_Escape);
        EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    }
    // Both keys are sent while windowed.
    QTest::keyClick(handle, Qt::Key_F11, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
}
