#pragma once

#include <cstddef>
#include <string>
#include <vector>

// libjpeg's least work for the part of a picture that a 972 × 721 window
// shows: the file read whole, the columns past the window cut off with
// jpeg_crop_scanline, and no row read past the window's last. Rows are
// written as 32-bit BGRX into the caller's pixels, which must hold
// ShownPartDecoder::RowPixels pixels a row: the cut is made on whole blocks,
// so a row may come out up to a block wider than the window.
class ShownPartDecoder {
public:
    enum { WindowWidth = 972, WindowHeight = 721, RowPixels = 1024 };

    struct Shown {
        int width = 0; // at most WindowWidth
        int height = 0; // at most WindowHeight
    };

    // Reads and decodes the file at path into pixels (stride bytes a row,
    // WindowHeight rows). Throws std::runtime_error on a file that cannot
    // be read or decoded.
    Shown decode(const std::string &path, unsigned char *pixels, std::size_t stride);

private:
    std::vector<unsigned char> file;
};
