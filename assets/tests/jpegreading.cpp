/*
 * Reads JPEG data from memory with libjpeg, giving either the header alone or the pixels too. Both
 * public functions go through readJpeg, which stops after the header when it gets no pixel buffer;
 * decodeRgb needs it twice, first to size the buffer and then to fill it.
 */
#include "jpegreading.h"

#include "jpegerrors.h"

namespace {

// rgb, when given, must have room for width * height * 3 bytes of the header
// that was read first.
bool readJpeg(const unsigned char *data, unsigned long size, JpegHeader *header, unsigned char *rgb)
{
    jpeg_decompress_struct info {};
    JpegErrors errors;
    // Set before the create call, which already reports its own errors through this manager.
    info.err = errors.manager();
    const int failure = errors.run([&] {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, size);
        jpeg_read_header(&info, TRUE);
        header->width = int(info.image_width);
        header->height = int(info.image_height);
        header->components = info.num_components;
        header->yCbCr = info.jpeg_color_space == JCS_YCbCr;
        // True for more than one scan, so a sequential file with its components in separate scans
        // counts too.
        header->progressive = jpeg_has_multiple_scans(&info);
        header->jfif = info.saw_JFIF_marker;
        header->densityUnit = info.density_unit;
        header->xDensity = info.X_density;
        header->yDensity = info.Y_density;
        if (rgb) {
            // jpeg_read_header picks a default output colour space, so this has to stand between
            // it and the start.
            info.out_color_space = JCS_RGB;
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                // Rows are packed without padding: at 960 pixels row 2 starts at byte 5760.
                JSAMPROW row = rgb + std::size_t(info.output_scanline) * info.output_width * 3;
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
        }
    });
    jpeg_destroy_decompress(&info);
    return failure == 0;
}

const unsigned char *bytesOf(const QByteArray &file)
{
    return reinterpret_cast<const unsigned char *>(file.constData());
}

} // namespace

std::optional<JpegHeader> readJpegHeader(const QByteArray &file)
{
    JpegHeader header;
    if (file.isEmpty() || !readJpeg(bytesOf(file), file.size(), &header, nullptr))
        return std::nullopt;
    return header;
}

std::vector<unsigned char> decodeRgb(const QByteArray &file)
{
    const std::optional<JpegHeader> header = readJpegHeader(file);
    if (!header)
        return {};
    std::vector<unsigned char> rgb(std::size_t(header->width) * header->height * 3);
    JpegHeader again;
    if (!readJpeg(bytesOf(file), file.size(), &again, rgb.data()))
        return {};
    return rgb;
}
