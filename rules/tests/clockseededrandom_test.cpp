#include "clockseededrandom.h"
#include "wheelspinner.h"

#include <gtest/gtest.h>

#include <set>

// The clock-seeded source stays within range and reaches both ends.
TEST(ClockSeededRandom, StaysInRangeAndReachesBothEnds)
{
    std::set<int> seen;
    for (int i = 0; i < 20000 && seen.size() < 31; ++i) {
        const int r = ClockSeededRandom::draw(31);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 30);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 31u);
    EXPECT_THROW(ClockSeededRandom::draw(0), std::invalid_argument);
}

// The production spinner draws from the clock: intervals stay in 100 to 250 ms.
TEST(ClockSeededRandom, DrivesTheRealSpinner)
{
    WheelSpinner spinner;
    std::set<int> intervals;
    for (int i = 0; i < 20000 && intervals.size() < 31; ++i) {
        const int interval = spinner.beginSpin();
        ASSERT_GE(interval, 100);
        ASSERT_LE(interval, 250);
        ASSERT_EQ(interval % 5, 0);
        intervals.insert(interval);
    }
    EXPECT_EQ(intervals.size(), 31u);
}
