#pragma once

#include "jpegcaps.h"
#include "picture.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A JPEG picture: the whole file in memory, its header facts (those of the
// whole file) read at load, its shown part decoded at the first draw.
//
// Only the shown part is decoded: the top-left ShownSize pixels, the columns
// cut with jpeg_crop_scanline and no row read past the last shown one, so a
// photo-sized file costs about what a control-sized one does and its bitmap
// is never larger than the control. The pixels are those of libjpeg's
// default decode of the whole file.
//
// A colour picture's first draw into a window (any painter over an image of
// 32-bit pixels, unscaled) decodes straight into the window's pixels: each
// row the painted region holds whole is written by libjpeg in place, the
// others go through a band of 16 spare rows, and so do all rows of a picture
// wider than the control (libjpeg writes them a column past its edge). That draw keeps no bitmap, as a
// spin shows each picture once. A later draw decodes once more, into a
// bitmap that stays for the draws after it; so do greyscale pictures, whose
// bitmap is Format_Indexed8 with a grey palette, and first draws anywhere
// else. Colour bitmaps are QImage::Format_RGB32, and each band of rows is
// painted as soon as libjpeg has written it, while it is still in the cache.
// The memory of files and bitmaps is reused from picture to picture (one
// picture's goes back to a small store when the picture is freed), so a spin
// does not fault in fresh pages at every step; every picture is still
// decoded from its own bytes.
//
// Hostile files are refused rather than allowed to eat memory or time. The
// caps (jpegcaps.h) let every picture through that a camera, a phone or an
// editor writes up to 4032 × 3024, whose step may then take longer than the
// beat, and keep any other within a second of decoding and the program
// within 160 MiB; the README's "Caps" section says how they were derived,
// and `make bench` measures the worst picture each lets through:
// - more than MaxPixels pixels to read: at load, "JPEG error #<JERR_IMAGE_TOO_BIG>".
//   A single-scan picture is read only down to its last shown row, so its
//   count is width × min(height, ShownSize.height()); a multi-scan
//   (progressive) picture's every coefficient is read before its first row
//   comes out, so its count is width × height;
// - a multi-scan picture: more than MaxScans scans, or more than
//   MaxScanWork units of work (each scan its blocks times the coefficients
//   it covers plus 3, and 4 for each byte of image data read: a flood of
//   scans over a large picture, or a file of dense scans): at the first
//   draw, "JPEG error #<JERR_BAD_PROGRESSION>";
// - libjpeg's own working memory (a multi-scan picture's coefficients) is
//   held to MaxDecoderMemory: beyond it "JPEG error #<JERR_NO_BACKING_STORE>";
// - files larger than PictureFile::MaxBytes are not read.
//
// Damage that shows only at the first draw, in the part that is decoded:
// - damaged image data that libjpeg recovers from draws as libjpeg decoded it;
// - data that ends early draws as libjpeg decoded it (grey where the data
//   stops) and sets drawError() to "JPEG error #<JWRN_JPEG_EOF>";
// - a fatal decoder error keeps the rows decoded so far, fills the rest of the
//   shown part with the same grey, and sets drawError();
// - empty content has no header, so the picture is 0 × 0 and draws nothing;
//   its first draw sets drawError() to "JPEG error #<JERR_INPUT_EMPTY>".
class JpegPicture : public Picture
{
public:
    static constexpr std::uint64_t MaxPixels = JpegCaps::MaxPixels;
    static constexpr int MaxScans = JpegCaps::MaxScans;
    static constexpr std::uint64_t MaxScanWork = JpegCaps::MaxScanWork;
    static constexpr long MaxDecoderMemory = JpegCaps::MaxDecoderMemory;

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

    // The decoded bitmap, as large as shownRect(); null before a draw that
    // keeps one (a first draw straight into a window keeps none).
    const QImage &bitmap() const { return decoded; }
    // How often this picture has been decoded: 0 before its first draw, then
    // 1; 2 once a draw has needed the pixels again after a first draw that
    // kept no bitmap.
    int decodeCount() const { return decodes; }
    // Decodes of all JPEG pictures since the program started.
    static long totalDecodeCount();

    static std::string errorMessage(int messageCode);

private:
    // data over memory that fileMemory owns (loadFromFile), or its own.
    JpegPicture(QByteArray data, std::shared_ptr<const char> fileMemory);
    void decode(QPainter &painter, QPoint topLeft);

    std::shared_ptr<const char> fileMemory;
    QByteArray data;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool grayscale = false;
    bool progressive = false;
    int decodes = 0;
    bool drawnStraight = false; // the last decode kept no bitmap
    QImage decoded;
    std::optional<std::string> error;
};
