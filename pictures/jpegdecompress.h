#pragma once

#include <cstddef>
#include <functional>

// The two things done with libjpeg under the picture caps (jpegcaps.h): read
// a header, and decode a picture's shown rows. Both return 0, or libjpeg's
// message code when it gave up.
namespace JpegDecompress {

struct HeaderFacts {
    int width;
    int height;
    bool grayscale;
    bool progressive;
};

int readHeader(const unsigned char *data, unsigned long size, HeaderFacts *facts);

// Rows 0 to rows - 1 of the picture, `columns` wide, into pixels, 1 byte a
// pixel for greyscale and 4 (Qt's RGB32) for colour. The rows written before
// a failure stay, and rowsDone says how many.
struct ShownRows {
    // The most rows decoded at a time.
    static constexpr int Band = 16;

    unsigned char *pixels;
    std::size_t bytesPerLine;
    int width; // the picture's, as its header said
    int height;
    bool grayscale;
    int columns;
    int rows;
    int rowsDone;
    bool dataEndedEarly; // libjpeg ran out of data and made up the rest as grey
    // Where set, each band of rows is decoded into a buffer of its own
    // first, bytesPerLine a row, and handed here to write into pixels.
    std::function<void(int first, int count, const unsigned char *band)> writeBand;
};

int decodeShownRows(const unsigned char *data, unsigned long size, ShownRows *shown);

} // namespace JpegDecompress
