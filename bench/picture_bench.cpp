// The spin step measured beside its references, in the same run on the same
// bytes (CPU time of this thread, median of the repetitions):
// - our step (showPicture on the control, then its paint) against a bare
//   libjpeg read and decode of the same file into 32-bit rows;
// - the step over 4032 × 3024 files holding the sector picture top-left
//   against the step over the built 960 × 720 set;
// - the peak memory of 1000 steps over each set, in a process of its own;
// - pictures at the decoder's caps, and the largest real photos, against one
//   second on the window's thread, and all of them in turn against 160 MiB.
// A table of the ratios closes the output.
#include "benchpictures.h"
#include "jpegencoder.h"
#include "jpegpicture.h"
#include "jpegreader.h"
#include "picturecontrol.h"
#include "picturefile.h"
#include "procstats.h"
#include "report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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

// The picture control on the offscreen platform, shown as in the window.
class ShownControl {
public:
    ShownControl()
    {
        control.resize(Picture::ShownSize);
        control.show();
        exposed = QTest::qWaitForWindowExposed(&control);
    }
    // One step as the window runs it: the file loaded, then its paint.
    void show(const QString &path)
    {
        control.showPicture(path.toStdString());
        control.repaint();
    }
    PictureControl control;
    bool exposed = false;
};

QString sector(const QString &folder, std::size_t step)
{
    static const QStringList names = BenchPictures::sectorNames();
    return folder + u'/' + names[qsizetype(step % std::size_t(names.size()))];
}

void spinStep(benchmark::State &state, const QString &folder)
{
    ShownControl shown;
    if (!shown.exposed)
        state.SkipWithError("the control was never shown");
    std::size_t next = 0;
    for (auto _ : state)
        shown.show(sector(folder, next++));
}

// The reference: the same files read and decoded in full into 32-bit rows.
void bareDecode(benchmark::State &state, const QString &folder)
{
    JpegReader reader;
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.decode(sector(folder, next++).toStdString()));
}

// ---------------------------------------------------------------------------
// Pictures at the caps: the worst of each kind that the caps let through,
// and the real photos they must let through.

struct CapCase {
    const char *name;
    std::function<QByteArray()> bytes;
};

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 7;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (state = state * 1664525u + 1013904223u) | 0xff000000u;
    }
    return image;
}

// The first sector picture tiled, with a photo's grain over it.
QImage photo(int width, int height)
{
    QImage image = BenchPictures::tiled(width, height);
    quint32 state = 11;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int((state = state * 1664525u + 1013904223u) >> 27) - 16;
            const auto add = [grain](int value) { return std::clamp(value + grain, 0, 255); };
            row[x] = qRgb(add(qRed(row[x])), add(qGreen(row[x])), add(qBlue(row[x])));
        }
    }
    return image;
}

QImage flat(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 200));
    return image;
}

const CapCase capCases[] = {
    {"file cap: single scan, dense (7000 x 721 noise, q100)", [] { return JpegEncoder{.quality = 100}.encode(noise(7000, 721)); }},
    {"pixel cap: single scan (34600 x 721, flat)", [] { return JpegEncoder().encode(flat(34600, 721)); }},
    {"pixel cap: greyscale progressive (5000 x 5000)",
     [] { return JpegEncoder{.grey = true, .progressive = true}.encode(photo(5000, 5000)); }},
    {"memory cap: progressive 4:4:4 (4032 x 3024, flat)", [] { return JpegEncoder{.progressive = true}.encode(flat(4032, 3024)); }},
    {"scan cap: 100 scans at the memory cap (4032 x 3024, 4:4:4, flat)",
     [] { return JpegEncoder{.scans = 100}.encode(flat(4032, 3024)); }},
    {"scan cap: 100 scans, 16 x 16 declared 4032 x 3024",
     [] { return JpegEncoder::claimingSize(JpegEncoder{.scans = 100}.encode(photo(16, 16)), 4032, 3024); }},
    {"work cap: dense refinement scans (1800 x 1800 noise, q100, 44 scans)",
     [] { return JpegEncoder{.quality = 100, .refinedBits = 10}.encode(noise(1800, 1800)); }},
    {"work cap: refinement scans (2200 x 2200, flat, 44 scans)", [] { return JpegEncoder{.refinedBits = 10}.encode(flat(2200, 2200)); }},
    {"real: progressive photo 4:4:4 q100, optimised (4032 x 3024)",
     [] { return JpegEncoder{.quality = 100, .progressive = true, .optimise = true}.encode(photo(4032, 3024)); }},
    {"real: progressive photo 4:2:0 q90 (4032 x 3024)",
     [] { return JpegEncoder{.fullChroma = false, .progressive = true}.encode(photo(4032, 3024)); }},
    {"real: baseline photo 4:2:0 q90, restart markers (4032 x 3024)",
     [] { return JpegEncoder{.fullChroma = false, .restartInterval = 4}.encode(photo(4032, 3024)); }},
};

// The cap pictures as files, made once beside the programs.
QString capPath(int index)
{
    const QString folder = BenchPictures::builtFolder() + QStringLiteral("/bench-caps");
    const QString path = folder + QStringLiteral("/%1.jpg").arg(index);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(folder);
        BenchPictures::writeOnce(path, capCases[index].bytes());
    }
    return path;
}

// The step of a picture at the caps: its first paint decodes it whole.
void atTheCaps(benchmark::State &state, int index)
{
    const QString path = capPath(index);
    if (QFileInfo(path).size() > PictureFile::MaxBytes) {
        state.SkipWithError("the file is over the file cap");
        return;
    }
    ShownControl shown;
    for (auto _ : state) {
        shown.show(path);
        if (const auto *picture = dynamic_cast<const JpegPicture *>(shown.control.picture()); picture && picture->drawError()) {
            state.SkipWithError(("refused: " + *picture->drawError()).c_str());
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Peak memory, each in a process of its own that prints VmHWM in KiB: 1000
// steps over a folder (after 100 steps and after all), or every picture at
// the caps shown in turn twice, each painted twice (decoded, then from its
// bitmap).

int memoryChild(const QStringList &arguments)
{
    ShownControl shown;
    if (arguments.size() == 3) {
        long after100 = 0;
        for (int step = 0; step < 1000; ++step) {
            shown.show(sector(arguments[2], std::size_t(step)));
            if (step == 99)
                after100 = ProcStats::statusKiB("VmHWM");
        }
        std::printf("%ld ", after100);
    } else {
        for (int round = 0; round < 2; ++round)
            for (int index = 0; index < int(std::size(capCases)); ++index) {
                shown.show(capPath(index));
                shown.control.repaint();
            }
    }
    std::printf("%ld\n", ProcStats::statusKiB("VmHWM"));
    return 0;
}

// The child's figures in MiB.
std::vector<double> peakMiB(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--memory")} + arguments);
    child.waitForFinished(300000);
    std::vector<double> figures;
    for (const QString &word : QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts))
        figures.push_back(word.toDouble() / 1024);
    figures.resize(2);
    return figures;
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
            const std::string name = run.run_name.function_name;
            if (const auto why = refusal(run))
                refused[name] = *why;
            else if (run.aggregate_name == "median")
                cpuMs[name] = run.GetAdjustedCPUTime();
            else if (run.aggregate_name.empty())
                worstMs[name] = std::max(worstMs[name], run.GetAdjustedCPUTime());
        }
    }
    std::map<std::string, double> cpuMs;
    std::map<std::string, double> worstMs; // the slowest repetition
    std::map<std::string, std::string> refused;
};

std::string ms(double value) { return Report::fixed(value, 2, " ms"); }
std::string mib(double value) { return Report::fixed(value, 1, " MiB"); }
std::string times(double ours, double reference) { return Report::fixed(ours / reference, 2, "×"); }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--memory")
        return memoryChild(app.arguments());

    const QString built = BenchPictures::builtFolder();
    const QString big = BenchPictures::bigFolder();
    const QString tiled = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
    const auto paired = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);
    };
    paired(benchmark::RegisterBenchmark("step/built 960x720", spinStep, built));
    paired(benchmark::RegisterBenchmark("bare libjpeg/built 960x720", bareDecode, built));
    paired(benchmark::RegisterBenchmark("step/4032x3024", spinStep, big));
    paired(benchmark::RegisterBenchmark("step/built 960x720 again", spinStep, built));
    for (int index = 0; index < int(std::size(capCases)); ++index) {
        capPath(index);
        benchmark::RegisterBenchmark((std::string("at the caps/") + capCases[index].name).c_str(), atTheCaps, index)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto &t = reporter.cpuMs;
    const double step = t["step/built 960x720"];
    // The built-set step measured on both sides of the big-file step.
    const double builtStep = (step + t["step/built 960x720 again"]) / 2;
    Report report;
    report.add({"spin step vs a bare libjpeg read and decode into 32-bit rows, built set", ms(step),
                ms(t["bare libjpeg/built 960x720"]), times(step, t["bare libjpeg/built 960x720"]), "≤ 1.2×"});
    report.add({"spin step, 4032 × 3024 files vs the built 960 × 720 set", ms(t["step/4032x3024"]), ms(builtStep),
                times(t["step/4032x3024"], builtStep), "≤ 1.5×"});
    std::map<QString, std::vector<double>> memory;
    const std::pair<const char *, QString> sets[] = {{"built set", built}, {"4032 × 3024 files", big}, {"4032 × 3024 files tiled", tiled}};
    for (const auto &[name, folder] : sets) {
        const std::vector<double> peak = peakMiB({folder});
        if (folder != built)
            report.add({std::string("peak memory, ") + name + " vs the built set", mib(peak[1]), mib(memory[built][1]),
                        Report::fixed(peak[1] - memory[built][1], 1, " MiB more"), folder == big ? "≤ +10 MiB" : ""});
        report.add({std::string("peak memory growth from step 100 to step 1000, ") + name, mib(peak[1] - peak[0]),
                    mib(peak[0]), "", "flat"});
        memory[folder] = peak;
    }
    // The slowest of two repetitions, each the mean of three steps.
    for (const CapCase &c : capCases) {
        const std::string name = std::string("at the caps/") + c.name;
        const auto worst = reporter.worstMs.find(name);
        if (const auto refusal = reporter.refused.find(name); refusal != reporter.refused.end())
            report.add({c.name, refusal->second, ms(1000), "", "shows"});
        else if (worst == reporter.worstMs.end())
            report.add({c.name, "not run", ms(1000), "", "< 1×"});
        else
            report.add({c.name, ms(worst->second), ms(1000), times(worst->second, 1000), "< 1×"});
    }
    const double capsMemory = peakMiB({}).front();
    report.add({"peak memory, every picture above shown in turn", mib(capsMemory), mib(160), times(capsMemory, 160), "< 1×"});
    report.print("Each figure beside its reference, measured in this run on the same bytes "
                 "(CPU time, median of 3; peak memory is VmHWM over 1000 steps):");
    return 0;
}
