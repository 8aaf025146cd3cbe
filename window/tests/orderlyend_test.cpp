/*
 * Checks the sentences OrderlyEnd gives when the display is unset, out of reach or lost, and when
 * another platform is chosen. Each test first sets or clears environment variables through scoped
 * objects, then asks for the sentence, so the text has to follow the environment as it stands at
 * the call.
 */
#include "orderlyend.h"

#include <gtest/gtest.h>

namespace {

// Restores an environment variable when the test ends.
class EnvironmentValue {
public:
    // The old value is read before the body changes it. had tells an unset variable from an empty
    // one, as qgetenv gives an empty array for both.
    EnvironmentValue(const char *name, const char *value) : name(name), old(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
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
    EXPECT_EQ(OrderlyEnd::lostDisplaySentence(), "the connection to the display \":77\" was lost, so the game ends");
}

TEST(OrderlyEnd, SentenceForAnotherPlatform)
{
    // DISPLAY is left as it stands, since the expected sentence names the platform alone.
    EnvironmentValue platform("QT_QPA_PLATFORM", "wayland");
    EXPECT_EQ(OrderlyEnd::noDisplaySentence(), "cannot open its window, as the Qt platform \"wayland\" does not start");
}
