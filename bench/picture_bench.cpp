#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "picturecontrol.h"
#include "pictureloader.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// A spin steps every 100 to 250 ms; each step reads a 960 × 720 picture from
// the folder, reads its header and decodes it in full at the next paint.

namespace {

QTemporaryDir *folder = nullptr;

enum Kind { Baseline, Progressive, Greyscale };

// The step picture of each kind, written once.
std::string stepPicture(Kind kind)
{
    static std::map<Kind, std::string> paths;
    if (!paths.count(kind)) {
        JpegFixtures::Options options;
        options.progressive = kind == Progressive;
        options.grayscale = kind == Greyscale;
        const std::string path = folder->filePath(QString("step%1.jpg").arg(int(kind))).toStdString();
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(JpegFixtures::encode(JpegFixtures::pattern(960, 720), options));
        paths[kind] = path;
    }
    return paths[kind];
}

void setLabels(benchmark::State &state, Kind kind)
{
    static const char *names[] = {"baseline", "progressive", "greyscale"};
    state.SetLabel(names[kind]);
    state.counters["file_bytes"] = double(QFile(QString::fromStdString(stepPicture(kind))).size());
}

// Reading the file and its header: what showPicture costs inside the handler.
void loadPicture(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    const std::string path = stepPicture(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureLoader::loadFromFile(path));
    setLabels(state, kind);
}

// Loading and the first draw into a control-sized image: file, header, full decode.
void loadAndFirstDraw(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    const std::string path = stepPicture(kind);
    QImage target(972, 721, QImage::Format_RGB32);
    for (auto _ : state) {
        std::unique_ptr<Picture> picture = PictureLoader::loadFromFile(path);
        QPainter painter(&target);
        picture->draw(painter, QPoint(0, 0));
    }
    setLabels(state, kind);
}

// Drawing a picture decoded before: what a repaint of the same step costs.
void redraw(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    std::unique_ptr<Picture> picture = PictureLoader::loadFromFile(stepPicture(kind));
    QImage target(972, 721, QImage::Format_RGB32);
    {
        QPainter painter(&target);
        picture->draw(painter, QPoint(0, 0));
    }
    for (auto _ : state) {
        QPainter painter(&target);
        picture->draw(painter, QPoint(0, 0));
    }
    setLabels(state, kind);
}

// One step of a spin as the window runs it: showPicture on the visible
// control, then its paint into the window's backing store.
void spinStep(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    const std::string path = stepPicture(kind);
    PictureControl control;
    control.resize(972, 721);
    control.show();
    if (!QTest::qWaitForWindowExposed(&control)) {
        state.SkipWithError("the control was never shown");
        return;
    }
    for (auto _ : state) {
        control.showPicture(path);
        control.repaint();
    }
    setLabels(state, kind);
}

} // namespace

BENCHMARK(loadPicture)->Arg(Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadAndFirstDraw)->Arg(Baseline)->Arg(Progressive)->Arg(Greyscale)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw)->Arg(Baseline)->Arg(Greyscale)->Unit(benchmark::kMillisecond);
BENCHMARK(spinStep)->Arg(Baseline)->Arg(Progressive)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
