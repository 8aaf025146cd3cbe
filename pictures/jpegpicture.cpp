#include "jpegpicture.h"

#include "pictureerror.h"
#include "picturefile.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <cstdio> // before jpeglib.h, which needs FILE
#include <mutex>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include <sys/mman.h>

// Everything between setjmp and libjpeg lives in the plain functions below:
// libjpeg's error_exit jumps back into them, so they hold no object with a
// destructor, and the C++ caller turns the message code into an exception.

namespace {

long decodesSoFar = 0;

// ---------------------------------------------------------------------------
// The memory of the files and bitmaps. A spin shows one picture after
// another of the same size; the memory of the one it frees goes to the next
// one, already faulted in, instead of back to the system (which would fault
// in fresh pages at every step). Each block keeps its capacity in a header
// ahead of its bytes.
namespace MemoryStore {

// A block: a header with its capacity and how it was made, then its bytes.
struct Header {
    std::size_t capacity;  // bytes after the header
    std::size_t mapped;    // the size of its own mapping, 0 when from malloc
};
constexpr std::size_t HeaderBytes = 64; // keeps the bytes 64-byte aligned
static_assert(sizeof(Header) <= HeaderBytes);
constexpr std::size_t MaxSpares = 4;    // a picture's file and bitmap, and the next one's
constexpr std::size_t MaxKept = std::size_t(4) << 20; // larger blocks go back to the system
// Blocks this large are mapped on huge pages where the system has them: a
// bitmap then faults in as two pages instead of seven hundred, which on the
// project's machine is the difference between 0.3 ms and 10 ms.
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t HugeFrom = std::size_t(1) << 20;

// Never destroyed: a picture freed while the program exits still gives its
// memory back.
struct Spares {
    std::mutex lock;
    std::vector<unsigned char *> blocks;
};
Spares &store()
{
    static Spares *spares = new Spares;
    return *spares;
}

Header headerOf(const unsigned char *block)
{
    Header header;
    std::memcpy(&header, block, sizeof header);
    return header;
}

unsigned char *allocate(std::size_t bytes)
{
    Header header {};
    unsigned char *block = nullptr;
    if (bytes >= HugeFrom) {
        // Mapped with a huge page's worth to spare, then cut to whole huge
        // pages on a huge page's boundary.
        header.mapped = (HeaderBytes + bytes + HugePage - 1) / HugePage * HugePage;
        void *mapping = ::mmap(nullptr, header.mapped + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapping);
        const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
        if (aligned > start)
            ::munmap(mapping, aligned - start);
        if (const std::size_t tail = start + header.mapped + HugePage - (aligned + header.mapped))
            ::munmap(reinterpret_cast<void *>(aligned + header.mapped), tail);
        block = reinterpret_cast<unsigned char *>(aligned);
        ::madvise(block, header.mapped, MADV_HUGEPAGE);
        header.capacity = header.mapped - HeaderBytes;
    } else {
        header.capacity = (std::max<std::size_t>(bytes, 1) + 63) / 64 * 64;
        block = static_cast<unsigned char *>(std::aligned_alloc(64, HeaderBytes + header.capacity));
        if (!block)
            return nullptr;
    }
    std::memcpy(block, &header, sizeof header);
    return block;
}

void release(unsigned char *block)
{
    const Header header = headerOf(block);
    if (header.mapped)
        ::munmap(block, header.mapped);
    else
        std::free(block);
}

// At least bytes of memory; null when the system has none.
unsigned char *take(std::size_t bytes)
{
    {
        Spares &spares = store();
        const std::lock_guard<std::mutex> guard(spares.lock);
        // A small file does not take a bitmap's block, which the next bitmap
        // would then have to fault in anew.
        const std::size_t largestFit = std::max(2 * bytes, HugeFrom);
        auto best = spares.blocks.end();
        for (auto spare = spares.blocks.begin(); spare != spares.blocks.end(); ++spare)
            if (headerOf(*spare).capacity >= bytes && headerOf(*spare).capacity <= largestFit
                && (best == spares.blocks.end() || headerOf(*spare).capacity < headerOf(*best).capacity))
                best = spare;
        if (best != spares.blocks.end()) {
            unsigned char *block = *best;
            spares.blocks.erase(best);
            return block + HeaderBytes;
        }
    }
    unsigned char *block = allocate(bytes);
    return block ? block + HeaderBytes : nullptr;
}

// Also a QImageCleanupFunction: the last QImage over the bytes is gone.
void giveBack(void *bytes)
{
    unsigned char *block = static_cast<unsigned char *>(bytes) - HeaderBytes;
    if (headerOf(block).capacity > MaxKept) {
        release(block);
        return;
    }
    Spares &spares = store();
    const std::lock_guard<std::mutex> guard(spares.lock);
    spares.blocks.push_back(block);
    if (spares.blocks.size() > MaxSpares) {
        const auto smallest = std::min_element(spares.blocks.begin(), spares.blocks.end(), [](auto *a, auto *b) {
            return headerOf(a).capacity < headerOf(b).capacity;
        });
        release(*smallest);
        spares.blocks.erase(smallest);
    }
}

} // namespace MemoryStore

// ---------------------------------------------------------------------------

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataEndedEarly;  // libjpeg ran out of data and filled in grey
};

// The work of a picture whose every scan is read before its first row, as
// libjpeg comes to it: each scan costs its blocks times the coefficients it
// covers, plus three for the block itself, and each byte of image data read
// costs four (both measured in bench/, about 3 ns a unit on this machine).
struct ScanLimit {
    jpeg_progress_mgr base;
    bool countWork;
    int scansCounted;
    std::uint64_t scanWork;
    const unsigned char *data;
    std::uint64_t size;
};
struct HeaderFacts {
    int width;
    int height;
    bool grayscale;
    bool progressive;
};

// Where a decode puts its rows: each band of up to Band rows is placed
// (placeRows fills in where libjpeg writes each of its rows, rowBytes wide),
// then handed to rowsReady once libjpeg has written it. Rows are 1 byte a
// pixel for greyscale and 4 (BGRX) for colour.
enum { Band = 16 };
struct DecodeTarget {
    std::size_t rowBytes; // the most libjpeg may write to a row
    int width;            // the picture's, as the header said
    int height;
    int columns;          // the columns asked of libjpeg
    int shownColumns;
    int rows;             // the shown rows
    bool grayscale;
    int rowsDone;
    int rowsReported;
    void (*placeRows)(void *context, int first, int count, JSAMPROW *rows);
    void (*rowsReady)(void *context, int first, int count);
    void *context;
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

// libjpeg calls this before each piece of input it consumes (a row of
// blocks); a new scan is set up by then.
extern "C" void limitScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *limit = reinterpret_cast<ScanLimit *>(cinfo->progress);
    const auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > JpegPicture::MaxScans)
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
    if (limit->scanWork + 4 * bytesRead > JpegPicture::MaxScanWork)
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
// over the pixel cap. Called only under a setjmp.
void startSession(Session *session, const unsigned char *data, unsigned long size)
{
    j_decompress_ptr cinfo = &session->cinfo;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    if (pixelsRead(cinfo) > JpegPicture::MaxPixels)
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

void reportRows(DecodeTarget *target)
{
    if (target->rowsDone > target->rowsReported) {
        target->rowsReady(target->context, target->rowsReported, target->rowsDone - target->rowsReported);
        target->rowsReported = target->rowsDone;
    }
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

const QList<QRgb> &greyPalette()
{
    static const QList<QRgb> greys = [] {
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(i, i, i);
        return table;
    }();
    return greys;
}

// The grey libjpeg itself gives data it never received.
constexpr int Grey = 128;

// An image of 32-bit pixels that a painter paints into unscaled (a window's
// backing store): rows can be written into it directly, within the region
// the painter may paint. QPainter would copy the same pixels, but hands large
// copies to a pool of threads, and waking them costs more than the copy.
struct DirectTarget {
    QImage *image = nullptr; // null: the painter must draw for itself
    QPoint origin;           // where the painter's (0, 0) is in the image
    QRegion area;            // in the image's pixels
};

DirectTarget directTarget(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || toDevice.type() > QTransform::TxTranslate
        || toDevice.dx() != std::floor(toDevice.dx()) || toDevice.dy() != std::floor(toDevice.dy())
        || painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0)
        return {};
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0)
        return {};
    DirectTarget target;
    target.image = image;
    target.origin = QPoint(int(toDevice.dx()), int(toDevice.dy()));
    target.area = QRegion(image->rect());
    if (!engine->systemClip().isEmpty())
        target.area &= engine->systemClip();
    return target;
}

// A row of the image to write into; the engine detached the image when it
// began, so its bits are not shared.
unsigned char *imageRow(const DirectTarget &target, int y)
{
    return const_cast<uchar *>(target.image->constScanLine(y));
}

// Copies picture rows [first, first + count), shownColumns wide, whose
// top-left corner lands at at in the image, within the target's area;
// rowAt(y) gives picture row y, skip(y) says it is already in place.
template <typename RowAt, typename Skip>
void copyRows(const DirectTarget &target, QPoint at, int first, int count, int shownColumns, RowAt rowAt, Skip skip)
{
    for (const QRect &rect : target.area & QRect(at + QPoint(0, first), QSize(shownColumns, count))) {
        const std::size_t bytes = std::size_t(rect.width()) * 4;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (!skip(y - at.y()))
                std::memcpy(imageRow(target, y) + std::size_t(rect.left()) * 4,
                            rowAt(y - at.y()) + std::size_t(rect.left() - at.x()) * 4, bytes);
    }
}

// Paints rows [first, first + count) of an opaque bitmap with its top-left
// corner at topLeft.
void paintRows(QPainter &painter, QPoint topLeft, const QImage &bitmap, int first, int count)
{
    const DirectTarget target = bitmap.format() == QImage::Format_RGB32 ? directTarget(painter) : DirectTarget {};
    if (!target.image) {
        painter.drawImage(topLeft + QPoint(0, first), bitmap, QRect(0, first, bitmap.width(), count));
        return;
    }
    copyRows(target, topLeft + target.origin, first, count, bitmap.width(),
             [&bitmap](int y) { return bitmap.constScanLine(y); }, [](int) { return false; });
}

// A decode into a bitmap that the picture keeps, each band painted as it
// is decoded.
struct BitmapRows {
    QPainter *painter;
    QPoint topLeft;
    QImage *image;
    bool failed;
};

// Both called between libjpeg's calls, so nothing may be thrown through them.
void placeBitmapRows(void *context, int first, int count, JSAMPROW *rows) noexcept
{
    auto *bitmap = static_cast<BitmapRows *>(context);
    // Written through the bits: the image is not shared yet.
    auto *pixels = const_cast<unsigned char *>(bitmap->image->constBits());
    for (int i = 0; i < count; ++i)
        rows[i] = pixels + std::size_t(first + i) * std::size_t(bitmap->image->bytesPerLine());
}

// Should painting fail (no memory for a region), the decode goes on into the
// bitmap, and the next paint shows it.
void paintBitmapRows(void *context, int first, int count) noexcept
{
    auto *bitmap = static_cast<BitmapRows *>(context);
    if (bitmap->failed)
        return;
    try {
        paintRows(*bitmap->painter, bitmap->topLeft, *bitmap->image, first, count);
    } catch (...) {
        bitmap->failed = true;
    }
}

// A decode straight into the painter's image, keeping no bitmap: a row that
// the area holds whole, as wide as libjpeg writes it, is written in place;
// any other goes to a band of spare rows and is copied from there, within
// the area, as soon as its band is done.
struct DirectRows {
    const DirectTarget *target;
    QPoint at;           // where the picture's top-left corner lands in the image
    int columns;         // as libjpeg writes them
    int shownColumns;
    unsigned char *spare; // Band rows of rowBytes
    std::size_t rowBytes;
    int bandFirst;
    bool inPlace[Band];
    bool failed;
};

void placeDirectRows(void *context, int first, int count, JSAMPROW *rows) noexcept
{
    auto *direct = static_cast<DirectRows *>(context);
    direct->bandFirst = first;
    std::fill_n(direct->inPlace, int(Band), false);
    const QRect band(direct->at + QPoint(0, first), QSize(direct->columns, count));
    // A picture wider than it is shown has libjpeg write a column past the
    // shown part, which is not the picture's to paint: it never goes in place.
    if (!direct->failed && direct->columns == direct->shownColumns) {
        try {
            for (const QRect &rect : direct->target->area & band)
                if (rect.left() == band.left() && rect.right() == band.right())
                    for (int y = rect.top(); y <= rect.bottom(); ++y)
                        direct->inPlace[y - band.top()] = true;
        } catch (...) {
            // From here on every row goes to the spare band, and none is copied.
            std::fill_n(direct->inPlace, int(Band), false);
            direct->failed = true;
        }
    }
    for (int i = 0; i < count; ++i)
        rows[i] = direct->inPlace[i] ? imageRow(*direct->target, band.top() + i) + std::size_t(band.left()) * 4
                                     : direct->spare + std::size_t(i) * direct->rowBytes;
}

void copyDirectRows(void *context, int first, int count) noexcept
{
    auto *direct = static_cast<DirectRows *>(context);
    if (direct->failed)
        return;
    try {
        copyRows(
            *direct->target, direct->at, first, count, direct->shownColumns,
            [direct](int y) { return direct->spare + std::size_t(y - direct->bandFirst) * direct->rowBytes; },
            [direct](int y) { return direct->inPlace[y - direct->bandFirst]; });
    } catch (...) {
        direct->failed = true;
    }
}

// Decodes data into target and notes in error what went wrong. Where the
// decoder gives up, the rows it wrote stay and the rest of the shown part is
// grey: in the bitmap when there is one, else painted.
void decodeInto(const QByteArray &data, QPainter &painter, QPoint topLeft, DecodeTarget &target, QImage *bitmap,
                std::optional<std::string> &error)
{
    Session session {};
    const int code = decodeImage(&session, reinterpret_cast<const unsigned char *>(data.constData()),
                                 static_cast<unsigned long>(data.size()), &target);
    if (code == 0 && session.errors.dataEndedEarly)
        error = JpegPicture::errorMessage(JWRN_JPEG_EOF);
    if (code == 0)
        return;
    error = JpegPicture::errorMessage(code);
    if (target.rows == 0)
        return;
    // The rows of the band it stopped in that libjpeg did write.
    reportRows(&target);
    const int rest = target.rows - target.rowsDone;
    if (rest <= 0)
        return;
    if (!bitmap) {
        painter.fillRect(QRect(0, target.rowsDone, target.shownColumns, rest).translated(topLeft), QColor(Grey, Grey, Grey));
        return;
    }
    for (int y = target.rowsDone; y < target.rows; ++y) {
        unsigned char *row = const_cast<uchar *>(bitmap->constScanLine(y));
        if (target.grayscale)
            std::memset(row, Grey, std::size_t(target.shownColumns));
        else
            std::fill_n(reinterpret_cast<QRgb *>(row), target.shownColumns, qRgb(Grey, Grey, Grey));
    }
    target.rowsDone = target.rows;
    reportRows(&target);
}

} // namespace

JpegPicture::JpegPicture(QByteArray content)
    : JpegPicture(std::move(content), nullptr)
{
}

JpegPicture::JpegPicture(QByteArray content, std::shared_ptr<const char> memory)
    : fileMemory(std::move(memory))
    , data(std::move(content))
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
    // The file goes into memory a picture before this one had, not into a
    // fresh buffer.
    std::shared_ptr<char> memory;
    const qint64 size = PictureFile::read(path, [&memory](qint64 bytes) {
        if (auto *bytesTaken = reinterpret_cast<char *>(MemoryStore::take(std::size_t(bytes))))
            memory.reset(bytesTaken, MemoryStore::giveBack);
        return memory.get();
    });
    return std::unique_ptr<JpegPicture>(new JpegPicture(QByteArray::fromRawData(memory.get(), qsizetype(size)), memory));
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
    if (!decoded.isNull()) {
        try {
            paintRows(painter, topLeft, decoded, 0, decoded.height());
        } catch (...) {
            // No memory for the region: this paint shows nothing new.
        }
    } else if (decodes == 0 || drawnStraight)
        decode(painter, topLeft);
    else if (!shownRect().isEmpty()) // no memory for the bitmap
        painter.fillRect(shownRect().translated(topLeft), QColor(Grey, Grey, Grey));
}

void JpegPicture::decode(QPainter &painter, QPoint topLeft)
{
    const bool first = decodes == 0;
    ++decodes;
    ++decodesSoFar;
    drawnStraight = false;
    error.reset();

    const QRect shown = shownRect();
    // One column more than is shown when the picture has it; see decodeImage.
    const int columns = std::min(pictureWidth, shown.width() + 1);
    DecodeTarget target {};
    target.width = pictureWidth;
    target.height = pictureHeight;
    target.columns = columns;
    target.shownColumns = shown.width();
    target.rows = shown.height();
    target.grayscale = grayscale;

    // A spin's step paints each picture once, into the window: its rows go
    // straight there. Only a picture painted again keeps a bitmap.
    DirectTarget direct;
    try {
        if (first && !grayscale && !shown.isEmpty())
            direct = directTarget(painter);
    } catch (...) {
        direct = {}; // no memory for the region: the bitmap's way
    }
    if (direct.image) {
        target.rowBytes = std::size_t(columns) * 4;
        std::unique_ptr<unsigned char[]> spare(new (std::nothrow) unsigned char[target.rowBytes * Band]);
        if (spare) {
            DirectRows rows {};
            rows.target = &direct;
            rows.at = topLeft + direct.origin;
            rows.columns = columns;
            rows.shownColumns = shown.width();
            rows.spare = spare.get();
            rows.rowBytes = target.rowBytes;
            target.placeRows = placeDirectRows;
            target.rowsReady = copyDirectRows;
            target.context = &rows;
            decodeInto(data, painter, topLeft, target, nullptr, error);
            drawnStraight = true;
            return;
        }
    }

    const int bytesPerPixel = grayscale ? 1 : 4;
    const std::size_t bytesPerLine = (std::size_t(columns) * bytesPerPixel + 3) / 4 * 4;
    QImage image;
    if (!shown.isEmpty()) {
        unsigned char *pixels = MemoryStore::take(bytesPerLine * std::size_t(shown.height()));
        if (pixels) {
            image = QImage(pixels, shown.width(), shown.height(), qsizetype(bytesPerLine),
                           grayscale ? QImage::Format_Indexed8 : QImage::Format_RGB32, MemoryStore::giveBack, pixels);
            if (image.isNull())
                MemoryStore::giveBack(pixels);
        }
        if (image.isNull()) {
            error = errorMessage(JERR_OUT_OF_MEMORY);
            painter.fillRect(shown.translated(topLeft), QColor(Grey, Grey, Grey));
            return;
        }
        if (grayscale)
            image.setColorTable(greyPalette());
    }
    BitmapRows rows {&painter, topLeft, &image, false};
    target.rowBytes = bytesPerLine;
    target.placeRows = placeBitmapRows;
    target.rowsReady = paintBitmapRows;
    target.context = &rows;
    decodeInto(data, painter, topLeft, target, &image, error);
    decoded = std::move(image);
}
