/*
 * Times libjpeg's decoding of the sector files in this process and gives the mean per file. Both
 * public functions run the same loop and differ in the limit they pass: the whole picture or the
 * part shown.
 */
#include "decodereference.h"

#include "benchpictures.h"
#include "jpegreader.h"
#include "procstats.h"

namespace {

double perFile(const QString &folder, int passes, JpegReader::Size limit)
{
    JpegReader reader;
    const auto decode = [&](const QString &name) { reader.decode((folder + u'/' + name).toStdString(), limit); };
    const QStringList names = BenchPictures::sectorNames();
    decode(names.first()); // warm
    double total = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const QString &name : names) {
            // This is CPU time of the thread, so waiting for the disk is not counted.
            const double start = ProcStats::threadCpuMs();
            decode(name);
            total += ProcStats::threadCpuMs() - start;
        }
    // Three passes over sixteen files divide the total by 48.
    return total / double(passes * names.size());
}

} // namespace

namespace DecodeReference {

double bareMs(const QString &folder, int passes)
{
    return perFile(folder, passes, JpegReader::Whole);
}

double shownPartMs(const QString &folder, int passes)
{
    return perFile(folder, passes, JpegReader::Shown);
}

} // namespace DecodeReference
