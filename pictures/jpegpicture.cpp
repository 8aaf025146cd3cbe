#include "jpegpicture.h"

#include "pictureerror.h"
#include "picturefile.h"

#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio> // before jpeglib.h, which needs FILE
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// Everything between setjmp and libjpeg lives in the plain functions below:
// libjpeg's error_exit jumps back into them, so they hold no object with a
// destructor, and the C++ caller turns the message code into an exception.

namespace {

long decodesSoFar = 0;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataEndedEarly;  // libjpeg ran out of data and filled in grey
};

struct ScanLimit {
    jpeg_progress_mgr base;
    int maxScans;
};

struct HeaderFacts {
    int width;
    int height;
    bool grayscale;
    bool progressive;
};

// Where the first draw puts its rows: rows[0 .. height), each as wide as the
// header says, 1 byte a pixel for greyscale and 4 (BGRX) for colour.
struct DecodeTarget {
    JSAMPROW *rows;
    int width;
    int height;
    bool grayscale;
    int rowsDone;
};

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

extern "C" void limitScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto *limit = reinterpret_cast<ScanLimit *>(cinfo->progress);
    const auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > limit->maxScans)
        ERREXIT4(cinfo, JERR_BAD_PROGRESSION, dinfo->Ss, dinfo->Se, dinfo->Ah, dinfo->Al);
}

// One decompressor with its error manager and scan limit. It lives in the
// C++ caller's frame, so nothing the setjmp functions below change is a local
// of theirs, and it has no destructor.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ScanLimit scanLimit;
};

// Creates the decompressor over data and reads the header, refusing pictures
// over the pixel cap. Called only under a setjmp.
void startSession(Session *session, const unsigned char *data, unsigned long size)
{
    j_decompress_ptr cinfo = &session->cinfo;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    const std::uint64_t pixels = std::uint64_t(cinfo->image_width) * cinfo->image_height;
    if (pixels > JpegPicture::MaxPixels)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
}

void prepareSession(Session *session)
{
    session->cinfo.err = jpeg_std_error(&session->errors.base);
    session->errors.base.error_exit = jumpBack;
    session->errors.base.emit_message = keepQuiet;
    session->errors.base.output_message = printNothing;
}

// Both return 0, or libjpeg's message code when it gave up.
int readHeader(Session *session, const unsigned char *data, unsigned long size, HeaderFacts *facts)
{
    prepareSession(session);
    if (setjmp(session->errors.jump)) {
        jpeg_destroy_decompress(&session->cinfo);
        return session->errors.base.msg_code;
    }
    startSession(session, data, size);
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
    prepareSession(session);
    if (setjmp(session->errors.jump)) {
        jpeg_destroy_decompress(&session->cinfo);
        return session->errors.base.msg_code;
    }
    startSession(session, data, size);
    j_decompress_ptr cinfo = &session->cinfo;
    cinfo->mem->max_memory_to_use = JpegPicture::MaxDecoderMemory;
    session->scanLimit.base.progress_monitor = limitScans;
    session->scanLimit.maxScans = JpegPicture::MaxScans;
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
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION row = cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, target->rows + row, cinfo->output_height - row);
        target->rowsDone = int(cinfo->output_scanline);
    }
    // What follows the last row cannot change the picture, so it is not read.
    jpeg_destroy_decompress(cinfo);
    return 0;
}

} // namespace

JpegPicture::JpegPicture(QByteArray content)
    : data(std::move(content))
{
    if (data.isEmpty())
        return;
    HeaderFacts facts {};
    Session session {};
    const int code = readHeader(&session, reinterpret_cast<const unsigned char *>(data.constData()),
                                static_cast<unsigned long>(data.size()), &facts);
    if (code != 0)
        throw PictureError(errorMessage(code));
    pictureWidth = facts.width;
    pictureHeight = facts.height;
    grayscale = facts.grayscale;
    progressive = facts.progressive;
}

std::unique_ptr<JpegPicture> JpegPicture::loadFromFile(const std::string &path)
{
    return std::make_unique<JpegPicture>(PictureFile::read(path));
}

long JpegPicture::totalDecodeCount()
{
    return decodesSoFar;
}

std::string JpegPicture::errorMessage(int messageCode)
{
    return "JPEG error #" + std::to_string(messageCode);
}

void JpegPicture::draw(QPainter &painter, QPoint topLeft)
{
    if (decodes == 0)
        decode();
    if (!decoded.isNull())
        painter.drawImage(topLeft, decoded);
}

void JpegPicture::decode()
{
    ++decodes;
    ++decodesSoFar;

    QImage image;
    std::vector<JSAMPROW> rows;
    if (!data.isEmpty()) {
        image = QImage(pictureWidth, pictureHeight, grayscale ? QImage::Format_Indexed8 : QImage::Format_RGB32);
        if (image.isNull()) {
            error = errorMessage(JERR_OUT_OF_MEMORY);
            return;
        }
        if (grayscale) {
            QList<QRgb> greys(256);
            for (int i = 0; i < 256; ++i)
                greys[i] = qRgb(i, i, i);
            image.setColorTable(greys);
        }
        rows.resize(size_t(pictureHeight));
        for (int y = 0; y < pictureHeight; ++y)
            rows[size_t(y)] = image.scanLine(y);
    }

    DecodeTarget target {rows.data(), pictureWidth, pictureHeight, grayscale, 0};
    Session session {};
    const int code = decodeImage(&session, reinterpret_cast<const unsigned char *>(data.constData()),
                                 static_cast<unsigned long>(data.size()), &target);
    if (code == 0 && session.errors.dataEndedEarly)
        error = errorMessage(JWRN_JPEG_EOF);
    if (code != 0) {
        error = errorMessage(code);
        // The grey libjpeg itself gives data it never received.
        const uint grey = grayscale ? 128u : qRgb(128, 128, 128);
        for (int y = target.rowsDone; y < pictureHeight; ++y) {
            if (grayscale)
                std::memset(image.scanLine(y), int(grey), size_t(pictureWidth));
            else
                std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), pictureWidth, grey);
        }
    }
    decoded = std::move(image);
}
