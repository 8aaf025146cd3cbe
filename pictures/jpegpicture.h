#pragma once

#include "picture.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A JPEG picture: the whole file in memory, its header facts read at load,
// its bitmap decoded in full at the first draw and kept for later draws.
//
// Colour pictures decode straight into QImage::Format_RGB32, greyscale ones
// into Format_Indexed8 with a grey palette, so drawing converts nothing.
//
// Hostile files are refused rather than allowed to eat memory or time:
// - more than MaxPixels pixels: at load, "JPEG error #<JERR_IMAGE_TOO_BIG>";
// - more than MaxScans scans: at the first draw, "JPEG error #<JERR_BAD_PROGRESSION>";
// - libjpeg's own working memory (a progressive picture's coefficients) is
//   held to MaxDecoderMemory: beyond it "JPEG error #<JERR_NO_BACKING_STORE>".
//
// Damage that shows only at the first draw:
// - damaged image data that libjpeg recovers from draws as libjpeg decoded it;
// - data that ends early draws as libjpeg decoded it (grey where the data
//   stops) and sets drawError() to "JPEG error #<JWRN_JPEG_EOF>";
// - a fatal decoder error keeps the rows decoded so far, fills the rest of the
//   picture with the same grey, and sets drawError();
// - empty content has no header, so the picture is 0 × 0 and draws nothing;
//   its first draw sets drawError() to "JPEG error #<JERR_INPUT_EMPTY>".
class JpegPicture : public Picture
{
public:
    // The control shows at most 972 × 721 pixels; 16 megapixels take in any
    // phone photo (4032 × 3024). One picture then holds at most the file
    // (64 MiB), its bitmap (64 MiB) and, while decoding, libjpeg's working
    // memory (MaxDecoderMemory).
    static constexpr std::uint64_t MaxPixels = 4096 * 4096;
    static constexpr int MaxScans = 100;
    static constexpr long MaxDecoderMemory = 160L << 20;

    // Reads the header of data unless data is empty. Throws PictureError
    // "JPEG error #<n>" when the header cannot be read or is refused.
    explicit JpegPicture(QByteArray data);

    // Reads the whole file at path (see PictureFile::read), then as above.
    static std::unique_ptr<JpegPicture> loadFromFile(const std::string &path);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    bool isGrayscale() const { return grayscale; }
    bool isProgressive() const { return progressive; }

    QSize size() const override { return {pictureWidth, pictureHeight}; }
    void draw(QPainter &painter, QPoint topLeft) override;
    std::optional<std::string> drawError() const override { return error; }

    // The decoded bitmap; null before the first draw.
    const QImage &bitmap() const { return decoded; }
    // How often this picture has been decoded: 0 before its first draw, then 1.
    int decodeCount() const { return decodes; }
    // Decodes of all JPEG pictures since the program started.
    static long totalDecodeCount();

    static std::string errorMessage(int messageCode);

private:
    void decode();

    QByteArray data;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool grayscale = false;
    bool progressive = false;
    int decodes = 0;
    QImage decoded;
    std::optional<std::string> error;
};
