#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The references' one libjpeg read: the file read whole, then decoded as
// 32-bit BGRX rows. The buffers are kept from call to call.
class JpegReader {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    static constexpr Size Whole{INT_MAX, INT_MAX};
    // The part of a picture a 972 × 721 window shows.
    static constexpr Size Shown{972, 721};

    // Where row row of a picture of size goes; nullptr stops the decode.
    using RowAt = std::function<unsigned char *(int row, Size size)>;

    // Decodes the part of the file at path within limit: columns past it
    // are cut on whole blocks (jpeg_crop_scanline), so a row may come out up
    // to a block wider; no row past it is read. Returns the size decoded.
    // Throws std::runtime_error on a file that cannot be read or decoded.
    Size decode(const std::string &path, Size limit, const RowAt &rowAt);
    // The same into rows of its own.
    Size decode(const std::string &path, Size limit = Whole);

private:
    std::vector<unsigned char> file;
    std::vector<unsigned char> pixels;
};
