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
// part decoded at the first draw into a bitmap that later draws reuse.
// Refused at load with "JPEG error #<n>": a header libjpeg cannot read, or
// more than MaxPixels to read (a single-scan picture's width × shown rows, a
// multi-scan one's width × height). Found at the first draw (drawError()):
// data that ends early (JWRN_JPEG_EOF), more than MaxScans scans or
// MaxScanWork work (JERR_BAD_PROGRESSION), more than MaxDecoderMemory
// (JERR_NO_BACKING_STORE), any other fatal error (grey from where it
// stopped), and an empty file (JERR_INPUT_EMPTY, 0 × 0).
class JpegPicture : public Picture
{
public:
    static constexpr std::uint64_t MaxPixels = JpegCaps::MaxPixels;
    static constexpr int MaxScans = JpegCaps::MaxScans;
    static constexpr std::uint64_t MaxScanWork = JpegCaps::MaxScanWork;
    static constexpr long MaxDecoderMemory = JpegCaps::MaxDecoderMemory;

    // Throws PictureError "JPEG error #<n>" unless data is empty or its
    // header passes.
    explicit JpegPicture(QByteArray data);
    // PictureFile::read, then as above.
    static std::unique_ptr<JpegPicture> loadFromFile(const std::string &path);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    bool isGrayscale() const { return grayscale; }
    bool isProgressive() const { return progressive; }

    QSize size() const override { return {pictureWidth, pictureHeight}; }
    void draw(QPainter &painter, QPoint topLeft) override;
    std::optional<std::string> drawError() const override { return error; }

    static std::string errorMessage(int messageCode);

private:
    void decode();

    QByteArray data; // until the decode
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool grayscale = false;
    bool progressive = false;
    bool decoded = false;
    QImage bitmap; // Format_RGB32, or Format_Indexed8 in greys
    std::optional<std::string> error;
};
