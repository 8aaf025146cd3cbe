/*
 * Reads a whole JPEG into memory, then has libjpeg write its rows straight to addresses the
 * caller's callback gives. The overload without a callback supplies addresses in the reader's own
 * buffer, so both take one path. Bad files end in an exception, after the descriptor or decoder is
 * released.
 */
#include "jpegreader.h"

#include "jpegerrors.h"

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

JpegReader::Size JpegReader::decode(const std::string &path, Size limit, const RowAt &rowAt)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    file.resize(std::size_t(std::max<off_t>(size, 0)));
    const ssize_t got = ::pread(fd, file.data(), file.size(), 0);
    ::close(fd);
    // A failed lseek gives −1, which the resize above treats as 0, so it is caught here along with
    // empty files and short reads.
    if (size <= 0 || got != size)
        throw std::runtime_error("cannot read " + path);

    jpeg_decompress_struct cinfo {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    Size decoded;
    const int failure = errors.run([&] {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        if (cinfo.output_width > JDIMENSION(limit.width)) {
            JDIMENSION left = 0;
            JDIMENSION width = JDIMENSION(limit.width);
            jpeg_crop_scanline(&cinfo, &left, &width);
        }
        // Read after the crop, which changes output_width.
        decoded = {int(cinfo.output_width), int(std::min<JDIMENSION>(cinfo.output_height, JDIMENSION(limit.height)))};
        while (cinfo.output_scanline < JDIMENSION(decoded.height)) {
            JSAMPROW rows[16];
            const int first = int(cinfo.output_scanline);
            // libjpeg may return fewer rows than asked, so each pass restarts from
            // output_scanline; 721 rows need at least 46 passes.
            const int count = std::min(16, decoded.height - first);
            for (int i = 0; i < count; ++i)
                if (!(rows[i] = rowAt(first + i, decoded))) {
                    decoded = {};
                    return;
                }
            jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
        }
    });
    jpeg_destroy_decompress(&cinfo);
    if (failure)
        throw std::runtime_error("libjpeg gave up on " + path);
    return decoded;
}

JpegReader::Size JpegReader::decode(const std::string &path, Size limit)
{
    return decode(path, limit, [this](int row, Size size) {
        const std::size_t stride = std::size_t(size.width) * 4;
        // Row 0 is asked for first, so later row pointers stay valid.
        if (row == 0)
            pixels.resize(stride * std::size_t(size.height));
        return pixels.data() + std::size_t(row) * stride;
    });
}
