// The program as the desktop sees it: the name it goes by, however it is
// started, and its end when its window is closed.
#include "displayfixture.h"
#include "gameprocess.h"
#include "gamescreen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace std::chrono_literals;

namespace {

const QString program = QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword1");

class ProgramOnX : public DisplayFixture {
protected:
    // The game's window, drawn.
    static std::optional<GameScreen> openedWindow()
    {
        const auto client = screen->waitForWindow("Form1", 20s);
        if (!client)
            return std::nullopt;
        GameScreen window(*screen, *client);
        if (!window.waitForFirstPaint(10s))
            return std::nullopt;
        return window;
    }
};

bool statusHidden(GameScreen &window)
{
    return GameScreen::redPixels(window.statusArea()) <= 300;
}

} // namespace

// Closing the window, as its title bar's close button does, ends the
// program with status 0, at rest and in the middle of a spin.
TEST_F(ProgramOnX, ClosingTheWindowEndsTheProgram)
{
    for (const bool midSpin : {false, true}) {
        SCOPED_TRACE(midSpin ? "mid-spin" : "at rest");
        GameProcess game(program, display->name(), GameProcess::CopyOfPictures);
        std::optional<GameScreen> window = openedWindow();
        ASSERT_TRUE(window.has_value());
        if (midSpin) {
            // A spin of one step is over before anyone sees it: press again.
            bool spinning = false;
            for (int press = 0; press < 5 && !spinning; ++press) {
                window->clickSpinButton();
                spinning = QTest::qWaitFor([&] { return statusHidden(*window); }, 10000);
            }
            ASSERT_TRUE(spinning);
        }
        ASSERT_TRUE(screen->closeWindow("Form1"));
        EXPECT_EQ(game.waitForExit(10s), std::optional<int>(0));
        EXPECT_FALSE(screen->findWindow("Form1").has_value());
    }
}

// The error box's title and the desktop's name for the program (the class
// of WM_CLASS) come from the file that runs, not from the name it was
// started by: a symbolic link named ww, or exec -a ww.
TEST_F(ProgramOnX, TheProgramIsNamedAfterItsFile)
{
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString link = links.filePath(QStringLiteral("ww"));
    ASSERT_TRUE(QFile::link(program, link));
    struct Start {
        const char *how;
        QString path;
        QString startedAs;
    };
    const Start starts[] = {
        {"by its path", program, {}},
        {"through a link named ww", link, {}},
        {"as exec -a ww", program, QStringLiteral("ww")},
    };
    for (const Start &start : starts) {
        SCOPED_TRACE(start.how);
        GameProcess game(start.path, display->name(), GameProcess::EmptyFolder, start.startedAs);
        ASSERT_TRUE(screen->waitForWindow("wheelword1", 20s).has_value()) << "no error box titled wheelword1";
        EXPECT_FALSE(screen->findWindow("ww").has_value());
        EXPECT_EQ(screen->windowClass("wheelword1"), "wheelword1");
        screen->pressKey("wheelword1", XK_Return);
        ASSERT_TRUE(screen->waitForWindow("Form1", 20s).has_value());
        EXPECT_EQ(screen->windowClass("Form1"), "wheelword1");
    }
}

// A request about a window that has gone, as when a window closes while
// the harness walks the window tree, fails without ending the test.
TEST_F(ProgramOnX, ARequestOnAGoneWindowIsNotFatal)
{
    Display *other = XOpenDisplay(display->name().toLocal8Bit().constData());
    ASSERT_NE(other, nullptr);
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(other, gone);
    XSync(other, False);
    XWindowAttributes attributes;
    EXPECT_EQ(XGetWindowAttributes(other, gone, &attributes), 0);
    XCloseDisplay(other);
    EXPECT_FALSE(screen->findWindow("Form1").has_value());
}
