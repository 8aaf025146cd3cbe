#pragma once

#include "jpegcaps.h"
#include "picture.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A JPEG picture: the file in memory with its header read at load, its shown
// part decoded once (by the picture control, or at the first draw) into a
// bitmap that later draws reuse.
class JpegPicture : public Picture
{
public:
    static constexpr std::uint64_t MaxPixels = JpegCaps::MaxPixels;
    static constexpr int MaxScans = JpegCaps::MaxScans;
    static constexpr std::uint64_t MaxScanWork = JpegCaps::MaxScanWork;
    static constexpr long MaxDecoderMemory = JpegCaps::MaxDecoderMemory;

    // Throws PictureError "JPEG error #<n>" when libjpeg cannot read the
    // header or there are over MaxPixels to read (a single-scan picture's
    // width × shown rows, a multi-scan one's width × height). Empty data
    // gives a 0 × 0 picture.
    explicit JpegPicture(QByteArray data);
    // PictureFile::read, then as above.
    static std::unique_ptr<JpegPicture> loadFromFile(const std::string &path);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    bool isGrayscale() const { return grayscale; }
    bool isProgressive() const { return progressive; }

    QSize size() const override { return {pictureWidth, pictureHeight}; }
    void draw(QPainter &painter, QPoint topLeft) override;
    void drawScaled(QPainter &painter, qreal scale, const QRect &area) override;
    void decode() override { decodeInto(QImage()); }
    QRect decodeOver(Picture &shown) override;
    // From the first draw on: JWRN_JPEG_EOF (the data ended early),
    // JERR_BAD_PROGRESSION (over MaxScans or MaxScanWork), JERR_NO_BACKING_STORE
    // (over MaxDecoderMemory), JERR_INPUT_EMPTY, or another fatal code (the
    // rest grey from where libjpeg stopped).
    std::optional<std::string> drawError() const override { return error; }

    static std::string errorMessage(int messageCode);

private:
    // Decodes into reused where it fits the shown part, comparing each row
    // as it is overwritten; into a new bitmap otherwise. What changed, as
    // decodeOver() gives it.
    QRect decodeInto(QImage reused);

    QByteArray data; // until the decode
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool grayscale = false;
    bool progressive = false;
    bool decoded = false;
    QImage bitmap; // the shown part (and a column more): RGB32, or Indexed8 in greys
    std::optional<std::string> error;
};
