/*
 * Holds a JPEG's bytes until the one decode, and from then on only the bitmap made from them. The
 * constructor reads the header, so a bad one throws at load. Whichever of draw, drawScaled, decode
 * or decodeOver comes first makes decodeInto do the work; it records libjpeg's failures in error
 * instead of throwing. Later draws paint from the bitmap, or plain grey where there is none.
 */
#include "jpegpicture.h"

#include "changedarea.h"
#include "jpegdecompress.h"
#include "pictureerror.h"
#include "picturefile.h"
#include "smoothscale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <jerror.h>

namespace {

// The grey libjpeg itself gives data it never received.
constexpr int Grey = 128;

// Index i is grey i, so libjpeg's one-byte grey samples serve as indexes unchanged.
QList<QRgb> greyPalette()
{
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

JpegPicture::JpegPicture(QByteArray content)
    : data(std::move(content))
{
    // Empty input does not throw here; decodeInto reports it as a draw error.
    if (data.isEmpty())
        return;
    JpegDecompress::HeaderFacts facts {};
    if (const int code = JpegDecompress::readHeader(bytes(data), static_cast<unsigned long>(data.size()), &facts))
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

std::string JpegPicture::errorMessage(int messageCode)
{
    return "JPEG error #" + std::to_string(messageCode);
}

void JpegPicture::draw(QPainter &painter, QPoint topLeft)
{
    decode();
    const QRect shown = shownRect();
    if (shown.isEmpty())
        return;
    if (bitmap.isNull()) // no memory for it
        painter.fillRect(shown.translated(topLeft), QColor(Grey, Grey, Grey));
    else
        painter.drawImage(topLeft, bitmap, shown);
}

void JpegPicture::drawScaled(QPainter &painter, qreal scale, const QRect &area)
{
    decode();
    const QRect part = coveredRect(scale) & area;
    if (part.isEmpty())
        return;
    if (bitmap.isNull()) {
        painter.fillRect(part, QColor(Grey, Grey, Grey));
        return;
    }
    const QSize shown = shownRect().size();
    // Device pixels to a picture pixel. Scale 1.5 on a ratio of 2 gives 3, a whole number, so
    // Nearest repeats pixels evenly; scale 1 on a ratio of 1.5 gives 1.5 and is Blended.
    const qreal pixels = scale * painter.device()->devicePixelRatioF();
    if (scale == 1 && pixels == std::floor(pixels)) {
        // At scale 1 the control's points are the bitmap's pixels, so part serves as both target
        // and source.
        painter.drawImage(part.topLeft(), bitmap, part);
        return;
    }
    SmoothScale::draw(painter, bitmap, shown, scale, part,
                      pixels == std::floor(pixels) ? SmoothScale::Sampling::Nearest : SmoothScale::Sampling::Blended);
}

QRect JpegPicture::decodeOver(Picture &shown)
{
    // The bitmap is taken even if it turns out not to fit. A picture already decoded does not
    // decode again, so it draws grey afterwards. Another kind of picture gives a null image, and
    // so a new bitmap.
    auto *jpeg = dynamic_cast<JpegPicture *>(&shown);
    return decodeInto(jpeg ? std::move(jpeg->bitmap) : QImage());
}

QRect JpegPicture::decodeInto(QImage reused)
{
    const QRect shown = shownRect();
    if (decoded)
        return shown;
    // Set before anything can fail: the data is dropped after one attempt, so a failed decode is
    // never retried.
    decoded = true;
    if (data.isEmpty()) {
        error = errorMessage(JERR_INPUT_EMPTY);
        return shown;
    }
    // One column more than is shown when the picture has it: libjpeg
    // upsamples the last shown column from it, as in a decode of the whole.
    const int columns = std::min(pictureWidth, shown.width() + 1);
    const QImage::Format format = grayscale ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    const bool reusing = reused.size() == QSize(columns, shown.height()) && reused.format() == format;
    QImage image = reusing ? std::move(reused) : QImage(columns, shown.height(), format);
    reused = QImage(); // not held beside a new one
    if (image.isNull()) {
        error = errorMessage(JERR_OUT_OF_MEMORY);
        return shown;
    }
    // A reused grey bitmap still has the palette from its own decode.
    if (grayscale && !reusing)
        image.setColorTable(greyPalette());
    JpegDecompress::ShownRows rows {};
    rows.pixels = image.bits();
    rows.bytesPerLine = std::size_t(image.bytesPerLine());
    rows.width = pictureWidth;
    rows.height = pictureHeight;
    rows.grayscale = grayscale;
    rows.columns = columns;
    rows.rows = shown.height();
    QRect changed;
    // Comparing needs the old pixels intact, so libjpeg then writes to a separate buffer; a new
    // bitmap is written directly.
    if (reusing)
        rows.writeBand = [&](int first, int count, const unsigned char *band) {
            // Every decoded column, the one past the shown ones too, so that
            // the bitmap is what a decode of its own makes.
            const QRect bandRows(0, first, columns, count);
            // Clipping to shown keeps a difference in the extra column alone from causing a
            // repaint.
            changed |= ChangedArea::overwrite(image.scanLine(first), band, rows.bytesPerLine, bandRows,
                                              image.depth() / 8)
                       & shown;
        };
    const int code = JpegDecompress::decodeShownRows(bytes(data), static_cast<unsigned long>(data.size()), &rows);
    data = QByteArray(); // the bitmap is all later draws need
    if (code == 0 && rows.dataEndedEarly)
        error = errorMessage(JWRN_JPEG_EOF);
    if (code != 0) {
        // With rowsDone 32 of 480, rows 32 to 479 are filled, which also clears what a reused
        // bitmap held there.
        error = errorMessage(code);
        // Grey where the decoder gave up.
        for (int y = rows.rowsDone; y < image.height(); ++y) {
            if (grayscale)
                std::memset(image.scanLine(y), Grey, std::size_t(columns));
            else
                std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), columns, qRgb(Grey, Grey, Grey));
        }
    }
    bitmap = std::move(image);
    // After an error, changed misses the rows greyed above, so the whole shown part is returned.
    return reusing && !error ? changed : shown;
}
