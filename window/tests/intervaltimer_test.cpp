#include "intervaltimer.h"

#include <QElapsedTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Milliseconds to the timer's next tick, -1 while disabled, from the Qt
// timer it runs on.
int remainingTime(const IntervalTimer &timer)
{
    return timer.findChild<QTimer *>()->remainingTime();
}

} // namespace

// The first tick comes one interval after enabling, not sooner.
TEST(IntervalTimer, FirstTickComesOneIntervalAfterEnabling)
{
    IntervalTimer timer;
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 300);
    EXPECT_EQ(remainingTime(timer), -1);

    int ticks = 0;
    QElapsedTimer clock;
    qint64 firstTickAt = -1;
    QObject::connect(&timer, &IntervalTimer::timeout, [&] {
        if (++ticks == 1)
            firstTickAt = clock.elapsed();
    });
    timer.setInterval(120);
    clock.start();
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
    EXPECT_GE(firstTickAt, 119);
    timer.setEnabled(false);
    EXPECT_EQ(remainingTime(timer), -1);
}

// A new interval restarts the count; the same interval, or enabling again,
// leaves the running count alone.
TEST(IntervalTimer, OnlyANewIntervalRestartsTheCount)
{
    IntervalTimer timer;
    timer.setInterval(1000);
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remainingTime(timer) <= 900; }, 10000));

    timer.setInterval(1000);
    timer.setEnabled(true);
    EXPECT_LE(remainingTime(timer), 900);

    timer.setInterval(2000);
    EXPECT_GT(remainingTime(timer), 1900);
    EXPECT_EQ(timer.interval(), 2000);
    EXPECT_TRUE(timer.isEnabled());
}

// While disabled, setting the interval starts nothing.
TEST(IntervalTimer, DisabledTimerStaysQuiet)
{
    IntervalTimer timer;
    timer.setInterval(150);
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(remainingTime(timer), -1);
    EXPECT_THROW(timer.setInterval(0), std::invalid_argument);
}

// Where the system gives no timer, enabling fails with its message and the
// timer stays disabled.
TEST(IntervalTimer, NoTimerAvailable)
{
    // A thread without an event loop cannot run timers.
    std::string message;
    bool enabledAfter = true;
    std::thread([&] {
        IntervalTimer timer;
        try {
            timer.setEnabled(true);
        } catch (const std::runtime_error &e) {
            message = e.what();
        }
        enabledAfter = timer.isEnabled();
    }).join();
    EXPECT_EQ(message, "Not enough timers available");
    EXPECT_FALSE(enabledAfter);
}
