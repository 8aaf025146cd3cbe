#include "jpegpicture.h"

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
    if (!decoded)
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
    if (!decoded)
        decode();
    const QRect part = coveredRect(scale) & area;
    if (part.isEmpty())
        return;
    if (bitmap.isNull()) {
        painter.fillRect(part, QColor(Grey, Grey, Grey));
        return;
    }
    const QSize shown = shownRect().size();
    const qreal pixels = scale * painter.device()->devicePixelRatioF();
    if (pixels != std::floor(pixels)) {
        SmoothScale::draw(painter, bitmap, shown, scale, part);
        return;
    }
    if (scale == 1) {
        painter.drawImage(part.topLeft(), bitmap, part);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(part, Qt::IntersectClip);
    painter.scale(scale, scale);
    painter.drawImage(QPoint(0, 0), bitmap, QRect(QPoint(0, 0), shown));
    painter.restore();
}

void JpegPicture::decode()
{
    decoded = true;
    const QRect shown = shownRect();
    if (data.isEmpty()) {
        error = errorMessage(JERR_INPUT_EMPTY);
        return;
    }
    // One column more than is shown when the picture has it: libjpeg
    // upsamples the last shown column from it, as in a decode of the whole.
    const int columns = std::min(pictureWidth, shown.width() + 1);
    QImage image(columns, shown.height(), grayscale ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image.isNull()) {
        error = errorMessage(JERR_OUT_OF_MEMORY);
        return;
    }
    if (grayscale)
        image.setColorTable(greyPalette());
    JpegDecompress::ShownRows rows {};
    rows.pixels = image.bits();
    rows.bytesPerLine = std::size_t(image.bytesPerLine());
    rows.width = pictureWidth;
    rows.height = pictureHeight;
    rows.grayscale = grayscale;
    rows.columns = columns;
    rows.rows = shown.height();
    const int code = JpegDecompress::decodeShownRows(bytes(data), static_cast<unsigned long>(data.size()), &rows);
    data = QByteArray(); // the bitmap is all later draws need
    if (code == 0 && rows.dataEndedEarly)
        error = errorMessage(JWRN_JPEG_EOF);
    if (code != 0) {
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
}
