#include "jpegsession.h"

#include "jpegcaps.h"
#include "picture.h"

#include <QtGlobal>

#include <algorithm>

#include <jerror.h>

namespace JpegSession {

namespace {

extern "C" void jumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// Warnings (truncated or corrupt data) are counted by libjpeg, never printed.
// Running out of data is noted: that picture is visibly incomplete.
extern "C" void keepQuiet(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        ++cinfo->err->num_warnings;
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            reinterpret_cast<ErrorManager *>(cinfo->err)->dataEndedEarly = true;
    }
}

extern "C" void printNothing(j_common_ptr) {}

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

void prepare(Session *session)
{
    session->cinfo.err = jpeg_std_error(&session->errors.base);
    session->errors.base.error_exit = jumpBack;
    session->errors.base.emit_message = keepQuiet;
    session->errors.base.output_message = printNothing;
}

// Creates the decompressor over data and reads the header, refusing pictures
// over the pixel cap. Called only under a setjmp.
void start(Session *session, const unsigned char *data, unsigned long size)
{
    j_decompress_ptr cinfo = &session->cinfo;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    if (pixelsRead(cinfo) > JpegCaps::MaxPixels)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
}

} // namespace

int readHeader(Session *session, const unsigned char *data, unsigned long size, HeaderFacts *facts)
{
    prepare(session);
    if (setjmp(session->errors.jump)) {
        jpeg_destroy_decompress(&session->cinfo);
        return session->errors.base.msg_code;
    }
    start(session, data, size);
    j_decompress_ptr cinfo = &session->cinfo;
    facts->width = int(cinfo->image_width);
    facts->height = int(cinfo->image_height);
    facts->grayscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    facts->progressive = jpeg_has_multiple_scans(cinfo);
    jpeg_destroy_decompress(cinfo);
    return 0;
}

int decodeImage(Session *session, const unsigned char *data, unsigned long size, DecodeTarget *target)
{
    prepare(session);
    if (setjmp(session->errors.jump)) {
        jpeg_destroy_decompress(&session->cinfo);
        return session->errors.base.msg_code;
    }
    start(session, data, size);
    j_decompress_ptr cinfo = &session->cinfo;
    cinfo->mem->max_memory_to_use = JpegCaps::MaxDecoderMemory;
    session->scanLimit.base.progress_monitor = limitScans;
    session->scanLimit.countWork = jpeg_has_multiple_scans(cinfo);
    session->scanLimit.data = data;
    session->scanLimit.size = size;
    cinfo->progress = &session->scanLimit.base;
    // Qt's RGB32 is 0xffRRGGBB in native byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const J_COLOR_SPACE colour = JCS_EXT_BGRX;
#else
    const J_COLOR_SPACE colour = JCS_EXT_XRGB;
#endif
    cinfo->out_color_space = target->grayscale ? JCS_GRAYSCALE : colour;
    jpeg_start_decompress(cinfo);
    // The same bytes gave the header at load; this only guards the rows.
    if (int(cinfo->output_width) != target->width || int(cinfo->output_height) != target->height
        || cinfo->output_components != (target->grayscale ? 1 : 4))
        ERREXIT(cinfo, JERR_BAD_DCTSIZE);
    // Only the shown columns, and the one after them that the last shown one
    // is upsampled from. From column 0, libjpeg keeps the width asked for.
    JDIMENSION left = 0;
    JDIMENSION columns = JDIMENSION(target->columns);
    if (columns < cinfo->output_width)
        jpeg_crop_scanline(cinfo, &left, &columns);
    if (left != 0 || int(cinfo->output_width) < target->shownColumns
        || std::size_t(cinfo->output_width) * std::size_t(cinfo->output_components) > target->rowBytes)
        ERREXIT(cinfo, JERR_BAD_CROP_SPEC);
    // Rows past the last shown one are never read.
    while (int(cinfo->output_scanline) < target->rows) {
        JSAMPROW band[Band];
        const int first = int(cinfo->output_scanline);
        const int count = std::min(int(Band), target->rows - first);
        target->placeRows(target->context, first, count, band);
        while (int(cinfo->output_scanline) < first + count) {
            const int done = int(cinfo->output_scanline) - first;
            // Data in memory never suspends; should a call give no row, stop.
            if (jpeg_read_scanlines(cinfo, band + done, JDIMENSION(count - done)) == 0)
                ERREXIT(cinfo, JERR_CANT_SUSPEND);
            target->rowsDone = int(cinfo->output_scanline);
        }
        reportRows(target);
    }
    jpeg_destroy_decompress(cinfo);
    return 0;
}

} // namespace JpegSession
