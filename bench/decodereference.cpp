#include "decodereference.h"

#include "benchpictures.h"
#include "procstats.h"
#include "shownpartdecoder.h"

#include <thread>
#include <vector>

namespace DecodeReference {

double bareMs(const QString &folder, int passes, std::chrono::milliseconds pause)
{
    BenchPictures::BareDecoder decoder;
    const QStringList names = BenchPictures::sectorNames();
    decoder.decode((folder + u'/' + names.first()).toStdString()); // warm
    double total = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const QString &name : names) {
            if (pause.count() > 0)
                std::this_thread::sleep_for(pause);
            const double start = ProcStats::threadCpuMs();
            decoder.decode((folder + u'/' + name).toStdString());
            total += ProcStats::threadCpuMs() - start;
        }
    return total / double(passes * names.size());
}

double shownPartMs(const QString &folder, int passes)
{
    ShownPartDecoder decoder;
    const std::size_t stride = std::size_t(ShownPartDecoder::RowPixels) * 4;
    std::vector<unsigned char> pixels(stride * ShownPartDecoder::WindowHeight);
    const QStringList names = BenchPictures::sectorNames();
    const auto decode = [&](const QString &name) { decoder.decode((folder + u'/' + name).toStdString(), pixels.data(), stride); };
    decode(names.first()); // warm
    double total = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const QString &name : names) {
            const double start = ProcStats::threadCpuMs();
            decode(name);
            total += ProcStats::threadCpuMs() - start;
        }
    return total / double(passes * names.size());
}

} // namespace DecodeReference
