/*
 * Drives the sample cache through two cases in which nothing can become ready: a sound server that
 * cannot be reached, and a sample list holding only empty data. In both, play() is called although
 * ready() stays false.
 */
#include "pulsesamplecache.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// With no sound server, starting, playing and ending are silent, and
// nothing becomes ready.
TEST(PulseSampleCache, NoServerIsSilenceWithoutWaiting)
{
    ::setenv("PULSE_SERVER", "unix:/nonexistent/wheelword-no-server", 1);
    testing::internal::CaptureStderr();
    {
        PulseSampleCache cache({"Wheelword", "io.github.wheelword.wheelword", "io.github.wheelword.wheelword", "game"});
        // 960 bytes are 480 samples, 10 ms at 48000 Hz.
        cache.start({{"wheelword-test", QByteArray(960, '\0')}});
        for (int i = 0; i < 100; ++i)
            cache.play(0);
        EXPECT_FALSE(cache.ready());
        cache.play(7);  // no such sample
    }
    // Read after the cache's scope has closed, so output from its destructor counts too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::unsetenv("PULSE_SERVER");
}

TEST(PulseSampleCache, NothingToPlayStartsNothing)
{
    PulseSampleCache cache({"Wheelword", "id", "icon", "game"});
    cache.start({{"wheelword-empty", QByteArray()}});
    cache.play(0);
    EXPECT_FALSE(cache.ready());
}

} // namespace
