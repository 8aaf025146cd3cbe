/*
 * Turns a QImage into JPEG bytes in memory and, for write, puts them into a file. The picture is
 * first brought to three-byte RGB, then libjpeg compresses it row by row inside errors.run, whose
 * non-zero result stands for failure. encode reports that as an empty array, and write as false.
 */
#include "jpegwriter.h"

#include <QFile>
#include <QImage>

#include <cstdlib>

#include "jpegerrors.h"

namespace {

// On success *out holds malloc'ed bytes for the caller.
bool compress(const unsigned char *rgb, int width, int height, int stride,
              unsigned char **out, unsigned long *size)
{
    jpeg_compress_struct info {};
    JpegErrors errors;
    info.err = errors.manager();
    const int failure = errors.run([&] {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, out, size);

        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space and reset density, coding and sampling, so the
        // settings below must follow this call.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, JpegWriter::Quality, TRUE);
        info.write_JFIF_header = TRUE;
        info.density_unit = 1;  // dots per inch
        info.X_density = JpegWriter::DotsPerInch;
        info.Y_density = JpegWriter::DotsPerInch;
        info.optimize_coding = TRUE;
        // Full-resolution colour keeps the edges of the coloured labels crisp.
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }

        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // Qt pads rows to four bytes: 5 pixels take 15 bytes but a stride of 16, so row 2
            // starts at byte 32.
            JSAMPROW row = const_cast<JSAMPROW>(rgb + std::size_t(info.next_scanline) * stride);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    jpeg_destroy_compress(&info);
    return failure == 0;
}

} // namespace

QByteArray JpegWriter::encode(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return {};
    unsigned char *out = nullptr;
    unsigned long size = 0;
    const bool compressed = compress(rgb.constBits(), rgb.width(), rgb.height(),
                                     int(rgb.bytesPerLine()), &out, &size);
    QByteArray bytes;
    // The array takes its own copy, so the malloc'ed buffer is not needed after this.
    if (compressed)
        bytes = QByteArray(reinterpret_cast<const char *>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

bool JpegWriter::write(const QImage &image, const QString &path)
{
    // Encoding comes before the open, so a picture that libjpeg refuses leaves an existing file
    // untouched.
    const QByteArray bytes = encode(image);
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}
