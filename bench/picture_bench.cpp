// The spin step measured beside its references, in the same run on the same
// bytes (CPU time of this thread, median of the repetitions):
// - our step (showPicture on the control, then its paint) against a bare
//   libjpeg read and decode of the same file into 32-bit rows, and against
//   Qt's own JPEG reader (QImageReader);
// - the step over 4032 × 3024 files holding the sector picture top-left
//   against the step over the built 960 × 720 set;
// - the peak memory of 1000 steps over each set, in a process of its own;
// - pictures at the decoder's caps against the shortest step (100 ms).
// A table of the ratios closes the output.
#include "benchpictures.h"
#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"
#include "picturefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

QStringList sectors;

// The picture control on the offscreen platform, shown as in the window.
class ShownControl {
public:
    ShownControl()
    {
        control.resize(Picture::ShownSize);
        control.show();
        exposed = QTest::qWaitForWindowExposed(&control);
    }
    PictureControl control;
    bool exposed = false;
};

// One step of a spin as the window runs it: the next sector's file loaded
// into the control, then the control's paint into its backing store.
void spinStep(benchmark::State &state, const QString &folder)
{
    QDir::setCurrent(folder);
    ShownControl shown;
    if (!shown.exposed) {
        state.SkipWithError("the control was never shown");
        return;
    }
    std::vector<std::string> paths;
    for (const QString &name : sectors)
        paths.push_back(name.toStdString());
    std::size_t next = 0;
    for (auto _ : state) {
        shown.control.showPicture(paths[next++ % paths.size()]);
        shown.control.repaint();
    }
}

// The reference: the same files read and decoded in full into 32-bit rows.
void bareDecode(benchmark::State &state, const QString &folder)
{
    std::vector<std::string> paths;
    for (const QString &name : sectors)
        paths.push_back((folder + u'/' + name).toStdString());
    BenchPictures::BareDecoder decoder;
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder.decode(paths[next++ % paths.size()]));
}

void qtReader(benchmark::State &state, const QString &folder)
{
    QStringList paths;
    for (const QString &name : sectors)
        paths << folder + u'/' + name;
    qsizetype next = 0;
    for (auto _ : state) {
        QImageReader reader(paths[next++ % paths.size()]);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ---------------------------------------------------------------------------
// Pictures at the caps: the worst of each kind that the caps let through.

struct CapCase {
    const char *name;
    std::function<QByteArray()> bytes;
};

const JpegFixtures::Options Dense {.quality = 100, .lumaH = 1, .lumaV = 1};
const JpegFixtures::Options DenseProgressive {.progressive = true, .quality = 100, .lumaH = 1, .lumaV = 1};

const CapCase capCases[] = {
    {"single scan, dense, at the file cap (4200 x 721 noise, q100, 12 MB)",
     [] { return JpegFixtures::encode(JpegFixtures::noise(4200, 721), Dense); }},
    {"single scan, at the pixel cap (34600 x 721, flat)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(34600, 721), {.lumaH = 1, .lumaV = 1}); }},
    {"progressive, dense, at the work cap (1000 x 1000 noise, q100)",
     [] { return JpegFixtures::encode(JpegFixtures::noise(1000, 1000), DenseProgressive); }},
    {"100 scans, dense (900 x 900 noise, q100)",
     [] { return JpegFixtures::encode(JpegFixtures::noise(900, 900), {.scans = 100, .quality = 100, .lumaH = 1, .lumaV = 1}); }},
    {"100 scans, flat, at the memory cap (1400 x 1300)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(1400, 1300), {.scans = 100, .lumaH = 1, .lumaV = 1}); }},
    {"DC only, at the memory cap (1600 x 1150)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(1600, 1150), {.scans = 1, .lumaH = 1, .lumaV = 1}); }},
    {"progressive photo, 4:2:0 q90 (2400 x 1500)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(2400, 1500), {.progressive = true}); }},
    {"baseline photo, 4:2:0 q90 (4032 x 3024)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(4032, 3024), {}); }},
};

// The first draw of a picture at the caps: its whole decode.
void atTheCaps(benchmark::State &state, const CapCase &c)
{
    const QByteArray data = c.bytes();
    if (data.size() > PictureFile::MaxBytes) {
        state.SkipWithError("the file is over the file cap");
        return;
    }
    QImage target(Picture::ShownSize, QImage::Format_RGB32);
    for (auto _ : state) {
        JpegPicture picture(data);
        QPainter painter(&target);
        picture.draw(painter, QPoint(0, 0));
        if (picture.drawError()) {
            state.SkipWithError(("refused: " + *picture.drawError()).c_str());
            break;
        }
    }
    state.counters["file_MB"] = double(data.size()) / 1e6;
}

// ---------------------------------------------------------------------------
// Peak memory: 1000 steps in a process of its own; prints VmHWM after the
// first 100 steps and after all of them, in KiB.

int memoryChild(const QString &folder)
{
    QDir::setCurrent(folder);
    ShownControl shown;
    long after100 = 0;
    for (int step = 0; step < 1000; ++step) {
        shown.control.showPicture(sectors[step % sectors.size()].toStdString());
        shown.control.repaint();
        if (step == 99)
            after100 = BenchPictures::statusKiB("VmHWM");
    }
    std::printf("%ld %ld\n", after100, BenchPictures::statusKiB("VmHWM"));
    return 0;
}

struct Memory {
    double after100 = 0;   // MiB
    double after1000 = 0;  // MiB
};

Memory peakMemory(const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), folder});
    child.waitForFinished(300000);
    const QStringList words = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    if (words.size() != 2)
        return {};
    return {words[0].toDouble() / 1024, words[1].toDouble() / 1024};
}

// ---------------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && (run.aggregate_name == "median" || (run.aggregate_name.empty() && run.repetitions <= 1)))
                cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> cpuMs;
};

void printRow(const char *what, const QString &ours, const QString &reference, const QString &ratio, const char *goal)
{
    std::printf("| %s | %s | %s | %s | %s |\n", what, qPrintable(ours), qPrintable(reference), qPrintable(ratio), goal);
}

QString ms(double value) { return QString::number(value, 'f', 2) + QStringLiteral(" ms"); }
QString mib(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" MiB"); }
QString times(double ours, double reference)
{
    return reference > 0 ? QString::number(ours / reference, 'f', 2) + QStringLiteral("×") : QStringLiteral("?");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sectors = BenchPictures::sectorNames();
    if (argc == 3 && std::string(argv[1]) == "--memory")
        return memoryChild(QString::fromLocal8Bit(argv[2]));

    const QString built = BenchPictures::builtFolder();
    const QString big = BenchPictures::bigFolder();
    const QString tiled = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
    const auto paired = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);
    };
    paired(benchmark::RegisterBenchmark("step/built 960x720", spinStep, built));
    paired(benchmark::RegisterBenchmark("bare libjpeg/built 960x720", bareDecode, built));
    paired(benchmark::RegisterBenchmark("QImageReader/built 960x720", qtReader, built));
    paired(benchmark::RegisterBenchmark("step/4032x3024", spinStep, big));
    paired(benchmark::RegisterBenchmark("step/built 960x720 again", spinStep, built));
    paired(benchmark::RegisterBenchmark("step/4032x3024 tiled", spinStep, tiled));
    benchmark::RegisterBenchmark("bare libjpeg/4032x3024 (whole picture)", bareDecode, big)
        ->Unit(benchmark::kMillisecond)->MinTime(0.5);
    for (const CapCase &c : capCases)
        benchmark::RegisterBenchmark((std::string("at the caps/") + c.name).c_str(), atTheCaps, c)
            ->Unit(benchmark::kMillisecond)->Iterations(5);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const Memory builtMemory = peakMemory(built);
    const Memory bigMemory = peakMemory(big);
    const Memory tiledMemory = peakMemory(tiled);

    auto &t = reporter.cpuMs;
    const double step = t["step/built 960x720"];
    // The built-set step measured on both sides of the big-file step.
    const double builtStep = (step + t["step/built 960x720 again"]) / 2;
    std::printf("\nEach figure beside its reference, measured in this run on the same bytes "
                "(CPU time, median of 3; peak memory is VmHWM over 1000 steps):\n\n");
    printRow("what", "ours", "reference", "ratio", "goal");
    printRow("---", "---", "---", "---", "---");
    printRow("spin step vs a bare libjpeg read and decode into 32-bit rows, built set", ms(step),
             ms(t["bare libjpeg/built 960x720"]), times(step, t["bare libjpeg/built 960x720"]), "≤ 1.2×");
    printRow("spin step vs Qt's QImageReader, built set", ms(step), ms(t["QImageReader/built 960x720"]),
             times(step, t["QImageReader/built 960x720"]), "");
    printRow("spin step, 4032 × 3024 files vs the built 960 × 720 set", ms(t["step/4032x3024"]), ms(builtStep),
             times(t["step/4032x3024"], builtStep), "≤ 1.5×");
    printRow("spin step, 4032 × 3024 files tiled with the picture vs the built set", ms(t["step/4032x3024 tiled"]),
             ms(builtStep), times(t["step/4032x3024 tiled"], builtStep), "");
    const auto more = [](double ours, double reference) {
        return QStringLiteral("%1%2 MiB").arg(ours >= reference ? "+" : "").arg(ours - reference, 0, 'f', 1);
    };
    printRow("peak memory, 4032 × 3024 files vs the built set", mib(bigMemory.after1000), mib(builtMemory.after1000),
             more(bigMemory.after1000, builtMemory.after1000), "≤ +10 MiB");
    printRow("peak memory, 4032 × 3024 files tiled vs the built set", mib(tiledMemory.after1000),
             mib(builtMemory.after1000), more(tiledMemory.after1000, builtMemory.after1000), "");
    printRow("peak memory growth from step 100 to step 1000, built set", mib(builtMemory.after1000 - builtMemory.after100),
             mib(builtMemory.after100), "", "flat");
    printRow("peak memory growth from step 100 to step 1000, 4032 × 3024 files",
             mib(bigMemory.after1000 - bigMemory.after100), mib(bigMemory.after100), "", "flat");
    printRow("peak memory growth from step 100 to step 1000, 4032 × 3024 files tiled",
             mib(tiledMemory.after1000 - tiledMemory.after100), mib(tiledMemory.after100), "", "flat");
    double slowest = 0;
    for (const CapCase &c : capCases)
        slowest = std::max(slowest, t[std::string("at the caps/") + c.name]);
    printRow("slowest picture at the caps vs the shortest step", ms(slowest), ms(100), times(slowest, 100), "< 1×");
    return 0;
}
