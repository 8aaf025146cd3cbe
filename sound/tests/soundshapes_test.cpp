#include "soundformat.h"
#include "soundshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Shape {
    const char *name;
    std::vector<std::int16_t> (*make)();
    double maxMs;
};

class SoundShape : public testing::TestWithParam<Shape> {};

double lengthMs(const std::vector<std::int16_t> &s) { return 1000.0 * double(s.size()) / SoundFormat::Rate; }

int peak(const std::vector<std::int16_t> &s)
{
    int p = 0;
    for (std::int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

TEST_P(SoundShape, IsShortQuietAndUnclipped)
{
    const auto samples = GetParam().make();
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(lengthMs(samples), GetParam().maxMs);
    // Well under full scale (-6 dBFS), yet heard (over -30 dBFS).
    EXPECT_LT(peak(samples), 32767 / 2);
    EXPECT_GT(peak(samples), 32767 / 32);
    // Starts and ends at rest: no click of its own at either end.
    EXPECT_LT(std::abs(int(samples.front())), 64);
    EXPECT_LT(std::abs(int(samples.back())), 64);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundShape,
                         testing::Values(Shape{"tick", &SoundShapes::tick, 30}, Shape{"stop", &SoundShapes::stop, 400}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SoundShapes, TheStopIsUnlikeTheTick)
{
    const auto tick = SoundShapes::tick();
    const auto stop = SoundShapes::stop();
    EXPECT_GT(lengthMs(stop), 5 * lengthMs(tick));
    // The tick is bright, the stop lower: count zero crossings per second.
    auto crossings = [](const std::vector<std::int16_t> &s) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            n += (s[i - 1] < 0) != (s[i] < 0);
        return n / (double(s.size()) / SoundFormat::Rate);
    };
    EXPECT_GT(crossings(tick), 2 * crossings(stop));
}

} // namespace
