#include "jpegdecompress.h"

#include "jpegcaps.h"
#include "jpegerrors.h"
#include "picture.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

#include <jerror.h>

namespace JpegDecompress {

namespace {

// The work of a picture whose every scan is read before its first row, as
// libjpeg comes to it (see JpegCaps::MaxScanWork).
struct ScanLimit {
    jpeg_progress_mgr base; // first: limitScans finds the rest from it
    bool countWork;
    int scansCounted;
    std::uint64_t scanWork;
    const unsigned char *data;
    std::uint64_t size;
};

// libjpeg calls this before each piece of input it consumes (a row of
// blocks); a new scan is set up by then. Each scan costs its blocks times
// the coefficients it covers, plus three for the block itself, and each byte
// of image data read costs four (both measured in bench/).
extern "C" void limitScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *limit = reinterpret_cast<ScanLimit *>(cinfo->progress);
    const auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > JpegCaps::MaxScans)
        ERREXIT4(cinfo, JERR_BAD_PROGRESSION, dinfo->Ss, dinfo->Se, dinfo->Ah, dinfo->Al);
    if (!limit->countWork)
        return;
    if (dinfo->input_scan_number != limit->scansCounted) {
        limit->scansCounted = dinfo->input_scan_number;
        const std::uint64_t blocks = std::uint64_t(dinfo->MCUs_per_row) * dinfo->MCU_rows_in_scan
            * std::uint64_t(dinfo->blocks_in_MCU);
        limit->scanWork += blocks * std::uint64_t(std::max(0, dinfo->Se - dinfo->Ss) + 4);
    }
    // Past the end of the data, libjpeg reads an end marker of its own.
    const auto at = reinterpret_cast<std::uintptr_t>(dinfo->src->next_input_byte);
    const auto start = reinterpret_cast<std::uintptr_t>(limit->data);
    const std::uint64_t bytesRead = at >= start && at - start <= limit->size ? at - start : limit->size;
    if (limit->scanWork + 4 * bytesRead > JpegCaps::MaxScanWork)
        ERREXIT4(cinfo, JERR_BAD_PROGRESSION, dinfo->Ss, dinfo->Se, dinfo->Ah, dinfo->Al);
}

// The pixels whose coefficients libjpeg reads to show the picture: a
// single-scan picture's down to its last shown row, all of a multi-scan one's.
std::uint64_t pixelsRead(j_decompress_ptr cinfo)
{
    const std::uint64_t rows = jpeg_has_multiple_scans(cinfo)
        ? cinfo->image_height
        : std::min<std::uint64_t>(cinfo->image_height, std::uint64_t(Picture::ShownSize.height()));
    return std::uint64_t(cinfo->image_width) * rows;
}

// Creates the decompressor over data and reads the header, refusing pictures
// over the pixel cap. Called only under JpegErrors::run.
void start(j_decompress_ptr cinfo, const unsigned char *data, unsigned long size)
{
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    if (pixelsRead(cinfo) > JpegCaps::MaxPixels)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
}

void decode(j_decompress_ptr cinfo, ScanLimit *limit, const unsigned char *data, unsigned long size, ShownRows *shown)
{
    start(cinfo, data, size);
    cinfo->mem->max_memory_to_use = JpegCaps::MaxDecoderMemory;
    limit->base.progress_monitor = limitScans;
    limit->countWork = jpeg_has_multiple_scans(cinfo);
    limit->data = data;
    limit->size = size;
    cinfo->progress = &limit->base;
    // Qt's RGB32 is 0xffRRGGBB in native byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const J_COLOR_SPACE colour = JCS_EXT_BGRX;
#else
    const J_COLOR_SPACE colour = JCS_EXT_XRGB;
#endif
    cinfo->out_color_space = shown->grayscale ? JCS_GRAYSCALE : colour;
    jpeg_start_decompress(cinfo);
    // The same bytes gave the header at load; this only guards the rows.
    if (int(cinfo->output_width) != shown->width || int(cinfo->output_height) != shown->height
        || cinfo->output_components != (shown->grayscale ? 1 : 4))
        ERREXIT(cinfo, JERR_BAD_DCTSIZE);
    // Only the columns asked for; from column 0, libjpeg keeps that width.
    JDIMENSION left = 0;
    JDIMENSION columns = JDIMENSION(shown->columns);
    if (columns < cinfo->output_width)
        jpeg_crop_scanline(cinfo, &left, &columns);
    if (left != 0 || int(cinfo->output_width) != shown->columns
        || std::size_t(cinfo->output_width) * std::size_t(cinfo->output_components) > shown->bytesPerLine)
        ERREXIT(cinfo, JERR_BAD_CROP_SPEC);
    // libjpeg's own memory, freed with the decompressor even on a failure.
    unsigned char *buffer = nullptr;
    if (shown->writeBand)
        buffer = static_cast<unsigned char *>(
            (*cinfo->mem->alloc_large)(j_common_ptr(cinfo), JPOOL_IMAGE, ShownRows::Band * shown->bytesPerLine));
    // Rows past the last shown one are never read.
    while (int(cinfo->output_scanline) < shown->rows) {
        JSAMPROW band[ShownRows::Band];
        const int first = int(cinfo->output_scanline);
        const int count = std::min(int(ShownRows::Band), shown->rows - first);
        for (int i = 0; i < count; ++i)
            band[i] = buffer ? buffer + std::size_t(i) * shown->bytesPerLine
                             : shown->pixels + std::size_t(first + i) * shown->bytesPerLine;
        // Data in memory never suspends; should a call give no row, stop.
        const int done = int(jpeg_read_scanlines(cinfo, band, JDIMENSION(count)));
        if (done == 0)
            ERREXIT(cinfo, JERR_CANT_SUSPEND);
        if (buffer)
            shown->writeBand(first, done, buffer);
        shown->rowsDone = int(cinfo->output_scanline);
    }
}

} // namespace

int readHeader(const unsigned char *data, unsigned long size, HeaderFacts *facts)
{
    jpeg_decompress_struct cinfo {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    const int code = errors.run([&] {
        start(&cinfo, data, size);
        facts->width = int(cinfo.image_width);
        facts->height = int(cinfo.image_height);
        facts->grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
        facts->progressive = jpeg_has_multiple_scans(&cinfo);
    });
    jpeg_destroy_decompress(&cinfo);
    return code;
}

int decodeShownRows(const unsigned char *data, unsigned long size, ShownRows *shown)
{
    jpeg_decompress_struct cinfo {};
    ScanLimit limit {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    shown->rowsDone = 0;
    const int code = errors.run([&] { decode(&cinfo, &limit, data, size, shown); });
    shown->dataEndedEarly = errors.dataEndedEarly();
    jpeg_destroy_decompress(&cinfo);
    return code;
}

} // namespace JpegDecompress
