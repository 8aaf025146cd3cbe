/*
 * Records 16-bit mono audio from parec on a background thread and finds the loud stretches in it.
 * The constructor starts the thread, which appends samples and refines the time of sample 0 until
 * the destructor stops it. Callers may query at any time, since the sample buffer and that time
 * are shared under one mutex.
 */
#include "monitorrecording.h"

#include "childlifetime.h"

#include <QProcess>

#include <cstring>

MonitorRecording::MonitorRecording(const QProcessEnvironment &environment, const QString &monitor)
    : reader(&MonitorRecording::record, this, environment, monitor)
{
}

MonitorRecording::~MonitorRecording()
{
    // Must come before the join: the thread leaves its loop only on this flag or when parec ends.
    stopping = true;
    reader.join();
}

void MonitorRecording::record(QProcessEnvironment environment, QString monitor)
{
    // Owned by this thread, which waits on it.
    QProcess parec;
    parec.setProcessEnvironment(environment);
    parec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithThisProcess(parec);
    parec.start(QStringLiteral("parec"), {QStringLiteral("--device=") + monitor, QStringLiteral("--raw"),
                                          QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                          QStringLiteral("--rate=48000"), QStringLiteral("--latency-msec=2")});
    parec.waitForStarted(10000);
    QByteArray pending;
    while (!stopping && parec.state() == QProcess::Running) {
        // The short timeout bounds how long a stop request goes unnoticed while no audio arrives.
        if (!parec.waitForReadyRead(20))
            continue;
        const auto arrived = Clock::now();
        pending += parec.readAll();
        // A read may end in the middle of a sample; the odd byte stays in pending and is joined by
        // the next read.
        const std::size_t whole = std::size_t(pending.size()) / 2;
        std::lock_guard guard(lock);
        const std::size_t before = samples.size();
        samples.resize(before + whole);
        std::memcpy(samples.data() + before, pending.constData(), whole * 2);
        pending.remove(0, qsizetype(whole * 2));
        // With 4800 samples held, sample 0 is put 100 ms before this arrival. Later blocks can
        // only move start earlier, so onsets may shift slightly between calls.
        const auto first = arrived - std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(double(samples.size()) / Rate));
        start = std::min(start, first);
    }
    parec.terminate();
    parec.waitForFinished(5000);
}

std::size_t MonitorRecording::sampleCount()
{
    std::lock_guard guard(lock);
    return samples.size();
}

std::vector<MonitorRecording::Sound> MonitorRecording::sounds(int threshold, std::chrono::milliseconds gap)
{
    std::lock_guard guard(lock);
    std::vector<Sound> found;
    // The default 40 ms gives 1920 samples.
    const long gapSamples = long(gap.count()) * Rate / 1000;
    long runStart = -1, lastLoud = -1;
    auto at = [&](long i) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(i) / Rate));
    };
    auto close = [&] {
        if (runStart >= 0)
            found.push_back({at(runStart), std::chrono::milliseconds((lastLoud - runStart) * 1000 / Rate)});
    };
    for (long i = 0; i < long(samples.size()); ++i) {
        if (std::abs(int(samples[std::size_t(i)])) < threshold)
            continue;
        // Loud samples exactly gapSamples apart still belong to one run; one more sample between
        // them starts a new run.
        if (runStart < 0 || i - lastLoud > gapSamples) {
            close();
            runStart = i;
        }
        lastLoud = i;
    }
    // A sound still playing is reported with its length so far.
    close();
    return found;
}
