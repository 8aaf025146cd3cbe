// The spin step measured beside its references, in the same run on the same
// bytes (CPU time of this thread, median of the repetitions):
// - our step (showPicture on the control, then its paint) against a bare
//   libjpeg read and decode of the same file into 32-bit rows, and against
//   Qt's own JPEG reader (QImageReader);
// - the step over 4032 × 3024 files holding the sector picture top-left
//   against the step over the built 960 × 720 set;
// - the peak memory of 1000 steps over each set, in a process of its own;
// - pictures at the decoder's caps, and the largest real photos, against one
//   second on the window's thread, and all of them in turn against 160 MiB.
// A table of the ratios closes the output.
#include "benchpictures.h"
#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"
#include "picturefile.h"
#include "procstats.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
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
// Pictures at the caps: the worst of each kind that the caps let through,
// and the real photos they must let through, against one second on the
// window's thread; then all of them shown in turn in a process of its own,
// against 160 MiB of peak memory.

struct CapCase {
    const char *name;
    std::function<QByteArray()> bytes;
};

const JpegFixtures::Options Dense {.quality = 100, .lumaH = 1, .lumaV = 1};

// A small file whose header declares a photo's size: the decoder walks every
// block of every scan, though the data holds almost none.
QByteArray declaredLarge(const JpegFixtures::Options &options)
{
    return JpegFixtures::withFrameSize(JpegFixtures::encode(JpegFixtures::pattern(16, 16), options), 4032, 3024);
}

const CapCase capCases[] = {
    {"file cap: single scan, dense (7000 x 721 noise, q100)",
     [] { return JpegFixtures::encode(JpegFixtures::noise(7000, 721), Dense); }},
    {"pixel cap: single scan (34600 x 721, flat)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(34600, 721), {.lumaH = 1, .lumaV = 1}); }},
    {"pixel cap: greyscale progressive (5000 x 5000)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(5000, 5000), {.grayscale = true, .progressive = true}); }},
    {"memory cap: progressive 4:4:4 (4032 x 3024, flat)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(4032, 3024), {.progressive = true, .lumaH = 1, .lumaV = 1}); }},
    {"scan cap: 100 scans at the memory cap (4032 x 3024, 4:4:4, flat)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(4032, 3024), {.scans = 100, .lumaH = 1, .lumaV = 1}); }},
    {"scan cap: 100 scans, 16 x 16 declared 4032 x 3024",
     [] { return declaredLarge({.scans = 100, .lumaH = 1, .lumaV = 1}); }},
    {"work cap: dense refinement scans (1800 x 1800 noise, q100, 44 scans)",
     [] { return JpegFixtures::encode(JpegFixtures::noise(1800, 1800), {.refinedBits = 10, .quality = 100, .lumaH = 1, .lumaV = 1}); }},
    {"work cap: refinement scans (2200 x 2200, flat, 44 scans)",
     [] { return JpegFixtures::encode(JpegFixtures::flat(2200, 2200), {.refinedBits = 10, .lumaH = 1, .lumaV = 1}); }},
    {"real: progressive photo 4:4:4 q100, optimised (4032 x 3024)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(4032, 3024), {.progressive = true, .quality = 100, .lumaH = 1, .lumaV = 1, .optimise = true}); }},
    {"real: progressive photo 4:2:0 q90 (4032 x 3024)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(4032, 3024), {.progressive = true}); }},
    {"real: baseline photo 4:2:0 q90, restart markers (4032 x 3024)",
     [] { return JpegFixtures::encode(JpegFixtures::pattern(4032, 3024), {.restartInterval = 4}); }},
};

// The folder of the cap pictures as files, made once beside the programs.
QString capFolder()
{
    const QString folder = BenchPictures::builtFolder() + QStringLiteral("/bench-caps");
    QDir().mkpath(folder);
    int index = 0;
    for (const CapCase &c : capCases) {
        const QString path = folder + QStringLiteral("/%1.jpg").arg(index++);
        if (QFile::exists(path))
            continue;
        QFile out(path + QStringLiteral(".part"));
        const QByteArray data = c.bytes();
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        out.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    return folder;
}

// The step of a picture at the caps as the window runs it: the file loaded
// into the control, then its first paint, which decodes it whole.
void atTheCaps(benchmark::State &state, int index)
{
    const QString path = capFolder() + QStringLiteral("/%1.jpg").arg(index);
    if (QFileInfo(path).size() > PictureFile::MaxBytes) {
        state.SkipWithError("the file is over the file cap");
        return;
    }
    ShownControl shown;
    for (auto _ : state) {
        shown.control.showPicture(path.toStdString());
        shown.control.repaint();
        if (const JpegPicture *picture = dynamic_cast<const JpegPicture *>(shown.control.picture());
            picture && picture->drawError()) {
            state.SkipWithError(("refused: " + *picture->drawError()).c_str());
            break;
        }
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

// Every picture at the caps shown in turn, twice over, each painted twice
// (decoded, then from its bitmap); prints VmHWM in KiB.
int capsMemoryChild()
{
    const QString folder = capFolder();
    ShownControl shown;
    for (int round = 0; round < 2; ++round)
        for (int index = 0; index < int(std::size(capCases)); ++index) {
            shown.control.showPicture((folder + QStringLiteral("/%1.jpg").arg(index)).toStdString());
            shown.control.repaint();
            shown.control.repaint();
        }
    std::printf("%ld\n", ProcStats::statusKiB("VmHWM"));
    return 0;
}

double capsPeakMemory()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--caps-memory")});
    child.waitForFinished(300000);
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble() / 1024;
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
            after100 = ProcStats::statusKiB("VmHWM");
    }
    std::printf("%ld %ld\n", after100, ProcStats::statusKiB("VmHWM"));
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

// Why a run was refused, or nothing: Google Benchmark 1.8 replaced a run's
// error fields with its skip fields.
template <typename Run>
std::optional<std::string> refusal(const Run &run)
{
    if constexpr (requires { run.skipped; }) {
        if (run.skipped)
            return run.skip_message;
    } else {
        if (run.error_occurred)
            return run.error_message;
    }
    return std::nullopt;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (const auto why = refusal(run)) {
                refused[run.run_name.function_name] = *why;
                continue;
            }
            if (run.aggregate_name == "median" || (run.aggregate_name.empty() && run.repetitions <= 1))
                cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
            if (run.aggregate_name.empty()) {
                double &worst = worstMs[run.run_name.function_name];
                worst = std::max(worst, run.GetAdjustedCPUTime());
            }
        }
    }
    std::map<std::string, double> cpuMs;
    std::map<std::string, double> worstMs; // the slowest repetition
    std::map<std::string, std::string> refused;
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
    if (argc == 2 && std::string(argv[1]) == "--caps-memory")
        return capsMemoryChild();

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
    capFolder();
    for (int index = 0; index < int(std::size(capCases)); ++index)
        benchmark::RegisterBenchmark((std::string("at the caps/") + capCases[index].name).c_str(), atTheCaps, index)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2)->ReportAggregatesOnly(false);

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
    // The slowest of two repetitions, each the mean of three steps.
    for (const CapCase &c : capCases) {
        const std::string name = std::string("at the caps/") + c.name;
        const auto worst = reporter.worstMs.find(name);
        if (const auto refusal = reporter.refused.find(name); refusal != reporter.refused.end())
            printRow(c.name, QString::fromStdString(refusal->second), ms(1000), QString(), "shows");
        else if (worst == reporter.worstMs.end())
            printRow(c.name, QStringLiteral("not run"), ms(1000), QString(), "");
        else
            printRow(c.name, ms(worst->second), ms(1000), times(worst->second, 1000), "< 1×");
    }
    const double capsMemory = capsPeakMemory();
    printRow("peak memory, every picture above shown in turn", mib(capsMemory), mib(160), times(capsMemory, 160), "< 1×");
    return 0;
}
