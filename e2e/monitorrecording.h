#pragma once

#include <QString>
#include <QProcessEnvironment>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// What a sink plays, recorded from its monitor with parec, each sample
// placed on this process's steady clock.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Rate = 48000;

    MonitorRecording(const QProcessEnvironment &environment, const QString &monitor);
    ~MonitorRecording();

    struct Sound {
        Clock::time_point onset;
        std::chrono::milliseconds length;  // loud for this long
    };
    // The sounds so far: runs of samples over threshold, apart by more
    // than gap.
    std::vector<Sound> sounds(int threshold = 800, std::chrono::milliseconds gap = std::chrono::milliseconds(40));
    std::size_t sampleCount();

private:
    void record(QProcessEnvironment environment, QString monitor);

    std::mutex lock;
    std::vector<std::int16_t> samples;
    // The earliest time the first sample can have been taken: each block
    // arrives after its last sample was, so the latest bound holds for all.
    Clock::time_point start = Clock::time_point::max();
    std::atomic<bool> stopping{false};
    std::thread reader;
};
