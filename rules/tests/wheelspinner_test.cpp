/*
 * Tests the wheel table, the start-up draw and the spin with scripted draws in place of the clock,
 * so each start and stop is known beforehand. A spin is started with beginSpin and then ticked
 * until a frame is marked last; its frames are compared with wheelOrder, which is itself first
 * checked against a literal list.
 */
#include "wheelorder.h"
#include "wheelspinner.h"

#include "scripteddraws.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// Ticks a spin already begun to its end and returns its frames, the last one included. The longest
// spin has 31 frames, so the limit of 100 only stops a spin that would never end.
std::vector<SpinFrame> runSpin(WheelSpinner &spinner)
{
    std::vector<SpinFrame> frames;
    do
        frames.push_back(spinner.tick());
    while (!frames.back().last && frames.size() < 100);
    return frames;
}

} // namespace

// The wheel order holds the sixteen sectors with their pictures and messages.
TEST(WheelOrder, HoldsTheSixteenSectorsInWheelOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"baraban/plus.jpg", "Какую букву открыть?"}, {"baraban/120.jpg", "120"},
        {"baraban/30.jpg", "30"},                     {"baraban/p.jpg", "120 или ПРИЗ?"},
        {"baraban/50.jpg", "50"},                     {"baraban/110.jpg", "110"},
        {"baraban/70.jpg", "70"},                     {"baraban/b.jpg", "Вы банкрот!"},
        {"baraban/20.jpg", "20"},                     {"baraban/100.jpg", "100"},
        {"baraban/40.jpg", "40"},                     {"baraban/0.jpg", "Переход хода!"},
        {"baraban/60.jpg", "60"},                     {"baraban/90.jpg", "90"},
        {"baraban/10.jpg", "10"},                     {"baraban/80.jpg", "80"},
    };
    // Stops the test on a wrong size, since the loop indexes both tables by the same i.
    ASSERT_EQ(wheelOrder.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wheelOrder[i].picture, expected[i].first) << "position " << i;
        EXPECT_EQ(wheelOrder[i].message, expected[i].second) << "position " << i;
    }
}

// One spin: the scripted stop step, the interval it must give, and the sector it must end on.
struct SpinCase {
    int stopStep;
    int interval;
    std::string finalPicture;
    std::string finalMessage;
};

// GoogleTest finds this by argument type and uses it to print the parameter.
void PrintTo(const SpinCase &c, std::ostream *os)
{
    *os << "stop step " << c.stopStep;
}

// The fixture adds nothing of its own; it only ties the cases below to the test.
class SpinWalk : public testing::TestWithParam<SpinCase> {};

// A spin walks the wheel from +, one sector a step, and ends on its stop step.
TEST_P(SpinWalk, WalksFromPlusAndStopsOnTheStopStep)
{
    const SpinCase c = GetParam();
    WheelSpinner spinner(scripted({c.stopStep}));
    EXPECT_EQ(spinner.beginSpin(), c.interval);

    const std::vector<SpinFrame> frames = runSpin(spinner);
    // The frame of step 0 counts as well: stop step 0 gives one frame, stop step 21 gives 22.
    ASSERT_EQ(frames.size(), size_t(c.stopStep + 1));
    for (size_t step = 0; step < frames.size(); ++step) {
        // The walk passes + again after sixteen steps, so step 21 shows position 5, the 110
        // sector.
        const WheelSector &sector = wheelOrder[step % 16];
        EXPECT_EQ(frames[step].picture, sector.picture) << "step " << step;
        EXPECT_EQ(frames[step].message, sector.message) << "step " << step;
        EXPECT_EQ(frames[step].last, step == frames.size() - 1) << "step " << step;
    }
    EXPECT_EQ(frames.back().picture, c.finalPicture);
    EXPECT_EQ(frames.back().message, c.finalMessage);
    EXPECT_EQ(spinner.currentPicture(), c.finalPicture);
}

// The cases cover both ends of the draw, 0 and 30, and both sides of the wrap, 15 and 16. The
// interval is 100 + 5 * stop step, so 21 gives 205.
INSTANTIATE_TEST_SUITE_P(StopSteps, SpinWalk,
                         testing::Values(SpinCase{0, 100, "baraban/plus.jpg", "Какую букву открыть?"},
                                         SpinCase{5, 125, "baraban/110.jpg", "110"},
                                         SpinCase{15, 175, "baraban/80.jpg", "80"},
                                         SpinCase{16, 180, "baraban/plus.jpg", "Какую букву открыть?"},
                                         SpinCase{21, 205, "baraban/110.jpg", "110"},
                                         SpinCase{30, 250, "baraban/10.jpg", "10"}),
                         [](const testing::TestParamInfo<SpinCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is built from the step and not from the picture path.
                             return "StopStep" + std::to_string(info.param.stopStep);
                         });

// Over the 31 stop steps, positions 0 to 14 each end two spins and 80 ends one.
TEST(WheelSpinner, EveryStopStepLandsWherePositionsPredict)
{
    // Every possible stop step once, in order. Steps 16 to 30 land on positions 0 to 14 a second
    // time, while position 15 is reached by step 15 alone.
    std::deque<int> draws;
    for (int s = 0; s <= 30; ++s)
        draws.push_back(s);
    WheelSpinner spinner(scripted(draws));

    std::map<std::string, int> endings;
    for (int s = 0; s <= 30; ++s) {
        // Takes the next scripted draw and returns to step 0, so one spinner can serve all 31
        // spins.
        spinner.beginSpin();
        ++endings[runSpin(spinner).back().picture];
    }
    // Comes before the lookups below, because endings[...] would add an entry for a picture that
    // is absent.
    ASSERT_EQ(endings.size(), 16u);
    for (int position = 0; position < 16; ++position)
        EXPECT_EQ(endings[std::string(wheelOrder[position].picture)], position == 15 ? 1 : 2) << "position " << position;
}

// The start-up draw has its own order: numbers by value, then П, +, Б.
TEST(WheelSpinner, StartUpMapsEachDrawToItsPicture)
{
    const std::vector<std::string> expected = {
        "baraban/0.jpg",   "baraban/10.jpg", "baraban/20.jpg",  "baraban/30.jpg", "baraban/40.jpg", "baraban/50.jpg",
        "baraban/60.jpg",  "baraban/70.jpg", "baraban/80.jpg",  "baraban/90.jpg", "baraban/100.jpg",
        "baraban/110.jpg", "baraban/120.jpg", "baraban/p.jpg", "baraban/plus.jpg", "baraban/b.jpg",
    };
    for (int r = 0; r < 16; ++r) {
        int asked = 0;
        // Records the range asked for, which must be the 16 sectors and not the 31 stop steps.
        WheelSpinner spinner([&](int n) { asked = n; return r; });
        // There is no picture until startUp or a tick sets one.
        EXPECT_TRUE(spinner.currentPicture().empty());
        EXPECT_EQ(spinner.startUp(), expected[r]) << "r = " << r;
        EXPECT_EQ(spinner.currentPicture(), expected[r]);
        EXPECT_EQ(asked, 16);
    }
}

// A press during a spin starts again from + with the new stop step and interval.
TEST(WheelSpinner, SecondPressRestartsFromPlus)
{
    // The first spin would stop at step 20; the second press draws 2.
    WheelSpinner spinner(scripted({20, 2}));
    spinner.beginSpin();
    for (int i = 0; i < 7; ++i)
        ASSERT_FALSE(spinner.tick().last);
    // Seven ticks showed steps 0 to 6, so step 7 is the next to show.
    EXPECT_EQ(spinner.stepIndex(), 7);

    // 100 + 5 * 2, from the second draw.
    EXPECT_EQ(spinner.beginSpin(), 110);
    EXPECT_EQ(spinner.stepIndex(), 0);
    EXPECT_EQ(spinner.stopStep(), 2);
    const std::vector<SpinFrame> frames = runSpin(spinner);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].picture, "baraban/plus.jpg");
    EXPECT_EQ(frames[2].picture, "baraban/30.jpg");
}

// A draw outside the asked range is a fault of the source, reported, not used.
TEST(WheelSpinner, RefusesADrawOutsideItsRange)
{
    // 31 and -1 lie just outside the stop steps 0 to 30, and 16 just outside the start-up range 0
    // to 15. A refused draw is still used up, so each call meets the next value.
    WheelSpinner spinner(scripted({31, -1, 16}));
    EXPECT_THROW(spinner.beginSpin(), std::out_of_range);
    EXPECT_THROW(spinner.beginSpin(), std::out_of_range);
    EXPECT_THROW(spinner.startUp(), std::out_of_range);
}
