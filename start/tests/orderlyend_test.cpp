/*
 * Checks the wording of the display failures and the choice of platform, both of which depend on
 * environment variables. Each test sets the variables it needs through scoped guards, so the
 * process gets its former environment back whatever the code under test wrote. No display server
 * is needed: the cases name displays that do not answer, or platforms that are not asked.
 */
#include "orderlyend.h"

#include "platformchoice.h"

#include <gtest/gtest.h>

namespace {

// Restores an environment variable when the test ends.
class EnvironmentValue {
public:
    // A null value unsets the variable. The old state is read in the initialisers, before the body
    // changes it.
    EnvironmentValue(const char *name, const char *value) : name(name), old(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        // An unset variable and an empty one both read as empty, so had decides whether to restore
        // the value or unset the variable.
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    QByteArray old;
    bool had;
};

} // namespace

TEST(OrderlyEnd, SentenceWithoutADisplay)
{
    EnvironmentValue platform("QT_QPA_PLATFORM", nullptr);
    EnvironmentValue display("DISPLAY", nullptr);
    EXPECT_EQ(OrderlyEnd::noDisplaySentence(), "there is no display to open its window on (DISPLAY is not set)");
}

TEST(OrderlyEnd, SentenceForADisplayOutOfReach)
{
    EnvironmentValue platform("QT_QPA_PLATFORM", "xcb");
    EnvironmentValue display("DISPLAY", ":77");
    EXPECT_EQ(OrderlyEnd::noDisplaySentence(), "cannot open its window, as the display \":77\" cannot be reached");
    // This sentence looks at the running platform's name and not at QT_QPA_PLATFORM; it quotes
    // DISPLAY unless that name is wayland.
    EXPECT_EQ(OrderlyEnd::lostDisplaySentence(), "the connection to the display \":77\" was lost, so the game ends");
}

TEST(OrderlyEnd, SentenceForAnotherPlatform)
{
    EnvironmentValue platform("QT_QPA_PLATFORM", "wayland");
    // DISPLAY is left as it is, since a platform other than xcb is reported before DISPLAY is
    // considered.
    EXPECT_EQ(OrderlyEnd::noDisplaySentence(), "cannot open its window, as the Qt platform \"wayland\" does not start");
}

// Our own choice on a Wayland session failed: neither X nor Wayland answered.
TEST(OrderlyEnd, SentenceWhenNeitherXNorWaylandAnswers)
{
    // The two-display sentence appears only when the variable equals onWayland exactly.
    EnvironmentValue platform("QT_QPA_PLATFORM", PlatformChoice::onWayland);
    EnvironmentValue wayland("WAYLAND_DISPLAY", "wayland-7");
    {
        EnvironmentValue display("DISPLAY", nullptr);
        EXPECT_EQ(OrderlyEnd::noDisplaySentence(),
                  "cannot open its window: there is no X display (DISPLAY is not set), nor can the Wayland display "
                  "\"wayland-7\"");
    }
    // Made after the inner guard has ended, so the two do not overlap.
    EnvironmentValue display("DISPLAY", ":9");
    EXPECT_EQ(OrderlyEnd::noDisplaySentence(),
              "cannot open its window: the X display \":9\" cannot be reached, nor can the Wayland display \"wayland-7\"");
}

// The game asks for X11 first on a Wayland session only when the user named
// no platform; elsewhere it leaves Qt's choice alone.
TEST(PlatformChoice, XFirstOnAWaylandSessionUnlessTheUserChose)
{
    struct Case {
        const char *what;
        const char *platform;
        const char *sessionType;
        const char *waylandDisplay;
        bool chosen;
        QByteArray platformAfter;
    };
    const Case cases[] = {
        {"Wayland session", nullptr, "wayland", "wayland-0", true, "xcb;wayland"},
        {"a Wayland display without a session type", nullptr, nullptr, "wayland-1", true, "xcb;wayland"},
        {"session type alone", nullptr, "wayland", nullptr, true, "xcb;wayland"},
        {"X11 session", nullptr, "x11", nullptr, false, ""},
        {"the user's wayland", "wayland", "wayland", "wayland-0", false, "wayland"},
        {"the user's xcb on Wayland", "xcb", "wayland", "wayland-0", false, "xcb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a value written by chooseForSession() in one case does not
        // count as the user's choice in the next.
        EnvironmentValue platform("QT_QPA_PLATFORM", c.platform);
        EnvironmentValue session("XDG_SESSION_TYPE", c.sessionType);
        EnvironmentValue wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        EXPECT_EQ(PlatformChoice::chooseForSession(), c.chosen);
        // An unset variable reads as empty, which is what the X11 session expects.
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.platformAfter);
    }
}

// Qt is left to try only a platform whose display answers: X11 and Wayland
// are asked first, any other platform is Qt's to judge.
TEST(PlatformChoice, KeepsTheFirstPlatformThatAnswers)
{
    EnvironmentValue display("DISPLAY", nullptr);
    EnvironmentValue wayland("WAYLAND_DISPLAY", "wayland-nowhere");
    // With WAYLAND_SOCKET set, wayland would not be asked and would count as answering, so the
    // cases that expect false would fail.
    EnvironmentValue socket("WAYLAND_SOCKET", nullptr);
    struct Case {
        const char *platform;
        bool answers;
        QByteArray platformAfter;
    };
    // For "xcb;offscreen", xcb fails without a DISPLAY, offscreen is accepted unasked, and the
    // list shrinks to "offscreen". Where nothing answers, the variable keeps its value.
    const Case cases[] = {
        {nullptr, false, ""},
        {"xcb", false, "xcb"},
        {"xcb;wayland", false, "xcb;wayland"},
        {"wayland", false, "wayland"},
        {"xcb;offscreen", true, "offscreen"},
        {"offscreen", true, "offscreen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.platform ? c.platform : "none");
        EnvironmentValue platform("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(PlatformChoice::keepFirstAnsweringPlatform(), c.answers);
        // Drops the connection kept from this case, so the next one asks afresh.
        PlatformChoice::release();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.platformAfter);
    }
}
