/*
 * Makes and decodes the pictures a run is measured on. bigFolder reads each built sector picture,
 * lays it on a photo-sized canvas, encodes it and stores it through writeOnce, so later runs find
 * the files ready. decodeMs times libjpeg on such a folder, and sectorNames gives both the same
 * names in the same order.
 */
#include "benchpictures.h"

#include "jpegencoder.h"
#include "procstats.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <stdexcept>

namespace BenchPictures {

QStringList sectorNames()
{
    QStringList names;
    for (const char *name : {"plus", "120", "30", "p", "50", "110", "70", "b", "20", "100", "40", "0", "60", "90", "10", "80"})
        names << QStringLiteral("baraban/%1.jpg").arg(QLatin1String(name));
    return names;
}

QString builtFolder()
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR);
}

namespace {

QImage sector(const QString &name)
{
    const QImage picture(builtFolder() + u'/' + name);
    if (picture.isNull())
        throw std::runtime_error("no built picture " + name.toStdString());
    return picture;
}

// Without tile both loop bounds are 1, so the picture is drawn once, at the top-left corner. With
// tile a 960 × 720 picture takes five columns and five rows on 4032 × 3024, and the painter clips
// the last of each.
QImage photo(const QImage &picture, bool tile, int width = 4032, int height = 3024)
{
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QPainter painter(&photo);
    for (int y = 0; y < (tile ? photo.height() : 1); y += picture.height())
        for (int x = 0; x < (tile ? photo.width() : 1); x += picture.width())
            painter.drawImage(x, y, picture);
    return photo;
}

} // namespace

QImage tiled(int width, int height)
{
    return photo(sector(sectorNames().first()), true, width, height);
}

QString bigFolder(Rest rest)
{
    const QString folder = builtFolder() + (rest == Rest::White ? QStringLiteral("/bench-4032x3024")
                                                                : QStringLiteral("/bench-4032x3024-tiled"));
    QDir().mkpath(folder + QStringLiteral("/baraban"));
    // A file already there is kept as it is, so a change to the encoding shows only once the old
    // files are removed.
    for (const QString &name : sectorNames())
        if (!QFile::exists(folder + u'/' + name))
            writeOnce(folder + u'/' + name, JpegEncoder().encode(photo(sector(name), rest == Rest::Tiled)));
    return folder;
}

double decodeMs(const QString &folder, int passes, JpegReader::Size limit)
{
    JpegReader reader;
    const auto decode = [&](const QString &name) { reader.decode((folder + u'/' + name).toStdString(), limit); };
    const QStringList names = sectorNames();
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

void writeOnce(const QString &path, const QByteArray &data)
{
    // QFile::rename does not replace an existing file; bigFolder calls this for missing names.
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    out.close();
    QFile::rename(path + QStringLiteral(".part"), path);
}

} // namespace BenchPictures
