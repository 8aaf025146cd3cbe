#include "jpegpicture.h"

#include "jpegsession.h"
#include "memorystore.h"
#include "pictureerror.h"
#include "picturefile.h"
#include "rowtargets.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

#include <jerror.h>

using namespace RowTargets;

namespace {

long decodesSoFar = 0;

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

// Decodes data into target and notes in error what went wrong. Where the
// decoder gives up, the rows it wrote stay and the rest of the shown part is
// grey: in the bitmap when there is one, else painted.
void decodeInto(const QByteArray &data, QPainter &painter, QPoint topLeft, DecodeTarget &target, QImage *bitmap,
                std::optional<std::string> &error)
{
    JpegSession::Session session {};
    const int code = JpegSession::decodeImage(&session, reinterpret_cast<const unsigned char *>(data.constData()),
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
    JpegSession::HeaderFacts facts {};
    JpegSession::Session session {};
    const int code = JpegSession::readHeader(&session, reinterpret_cast<const unsigned char *>(data.constData()),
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
