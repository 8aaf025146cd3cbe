/*
 * Wraps a QTimer so that repeated settings leave a running count alone. Both setters end in
 * start(), which throws when the system gives no timer.
 */
#include "intervaltimer.h"

#include <stdexcept>

IntervalTimer::IntervalTimer(QObject *parent) : QObject(parent), timer(this)
{
    // Qt's default coarse timer may be off by about 5 percent, 15 ms in 300.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &IntervalTimer::timeout);
}

void IntervalTimer::setInterval(int ms)
{
    if (ms < 1)
        throw std::invalid_argument("a timer interval must be at least 1 ms");
    if (ms == intervalMs)
        return;
    intervalMs = ms;
    if (enabled)
        start();
}

void IntervalTimer::setEnabled(bool on)
{
    if (on == enabled)
        return;
    if (!on) {
        timer.stop();
        enabled = false;
        return;
    }
    // Before the flag is set, so a throw leaves the timer disabled.
    start();
    enabled = true;
}

void IntervalTimer::start()
{
    timer.start(intervalMs);
    // The system gave no timer when the id is not a positive number.
    if (timer.timerId() <= 0) {
        timer.stop();
        // Needed when a new interval restarts a timer that was already enabled.
        enabled = false;
        throw std::runtime_error("Not enough timers available");
    }
}
