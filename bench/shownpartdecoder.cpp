/*
 * Decodes the top left of a JPEG into the caller's pixels. The file goes whole into a buffer kept
 * between calls, so one decoder must not serve two threads at once. libjpeg then works from that
 * memory, inside a run that hands back its failure as a number, and the throw waits until
 * libjpeg's state is freed.
 */
#include "shownpartdecoder.h"

#include "jpegerrors.h"

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

ShownPartDecoder::Shown ShownPartDecoder::decode(const std::string &path, unsigned char *pixels, std::size_t stride)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    file.resize(std::size_t(std::max<off_t>(size, 0)));
    // pread starts at 0 whatever offset lseek left.
    const ssize_t got = ::pread(fd, file.data(), file.size(), 0);
    ::close(fd);
    if (size <= 0 || got != size)
        throw std::runtime_error("cannot read " + path);

    jpeg_decompress_struct cinfo {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    Shown shown;
    const int failure = errors.run([&] {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        // Set after jpeg_read_header, which puts its own default here.
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        if (cinfo.output_width > JDIMENSION(WindowWidth)) {
            JDIMENSION left = 0;
            JDIMENSION width = WindowWidth;
            // Allowed only between jpeg_start_decompress and the first row read; it updates
            // output_width.
            jpeg_crop_scanline(&cinfo, &left, &width);
        }
        shown.width = int(std::min<JDIMENSION>(cinfo.output_width, WindowWidth));
        shown.height = int(std::min<JDIMENSION>(cinfo.output_height, WindowHeight));
        // Rows too wide for the caller's give a 0 × 0 result, without a throw and with the pixels
        // untouched.
        if (cinfo.output_width > JDIMENSION(RowPixels)) {
            shown = {};
            return;
        }
        while (cinfo.output_scanline < JDIMENSION(shown.height)) {
            JSAMPROW rows[16];
            const JDIMENSION first = cinfo.output_scanline;
            // Of 721 rows, the call at row 720 asks for 1.
            const JDIMENSION count = std::min<JDIMENSION>(16, JDIMENSION(shown.height) - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels + (first + i) * stride;
            jpeg_read_scanlines(&cinfo, rows, count);
        }
    });
    // Reached after a failure too; jpeg_finish_decompress would raise an error over the rows left
    // unread.
    jpeg_destroy_decompress(&cinfo);
    if (failure)
        throw std::runtime_error("libjpeg gave up on " + path);
    return shown;
}
