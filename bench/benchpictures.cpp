#include "benchpictures.h"

#include "jpegerrors.h"
#include "jpegfixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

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

QString bigFolder(Rest rest)
{
    const QString folder = builtFolder() + (rest == Rest::White ? QStringLiteral("/bench-4032x3024")
                                                                : QStringLiteral("/bench-4032x3024-tiled"));
    const QStringList names = sectorNames();
    QDir().mkpath(folder + QStringLiteral("/baraban"));
    for (const QString &name : names) {
        const QString target = folder + u'/' + name;
        if (QFile::exists(target))
            continue;
        QFile source(builtFolder() + u'/' + name);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error("no built picture " + name.toStdString());
        const QImage sector = JpegFixtures::reference(source.readAll());
        QImage photo(4032, 3024, QImage::Format_RGB32);
        photo.fill(Qt::white);
        {
            QPainter painter(&photo);
            const int end = rest == Rest::White ? 1 : photo.height();
            for (int y = 0; y < end; y += sector.height())
                for (int x = 0; x < (rest == Rest::White ? 1 : photo.width()); x += sector.width())
                    painter.drawImage(x, y, sector);
        }
        // As the build's own pictures: quality 90, no subsampling.
        const QByteArray data = JpegFixtures::encode(photo, {.quality = 90, .lumaH = 1, .lumaV = 1});
        QFile out(target + QStringLiteral(".part"));
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            throw std::runtime_error("cannot write " + target.toStdString());
        out.close();
        QFile::rename(target + QStringLiteral(".part"), target);
    }
    return folder;
}

std::size_t BareDecoder::decode(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    file.resize(std::size_t(size));
    const ssize_t got = ::pread(fd, file.data(), file.size(), 0);
    ::close(fd);
    if (got != size)
        throw std::runtime_error("cannot read " + path);

    jpeg_decompress_struct cinfo {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    std::size_t decoded = 0;
    const int failure = errors.run([&] {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        const std::size_t stride = std::size_t(cinfo.output_width) * 4;
        pixels.resize(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[16];
            const JDIMENSION first = cinfo.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels.data() + (first + i) * stride;
            jpeg_read_scanlines(&cinfo, rows, count);
        }
        decoded = std::size_t(cinfo.output_width) * cinfo.output_height;
        jpeg_finish_decompress(&cinfo);
    });
    jpeg_destroy_decompress(&cinfo);
    if (failure)
        throw std::runtime_error("libjpeg gave up on " + path);
    return decoded;
}

} // namespace BenchPictures
