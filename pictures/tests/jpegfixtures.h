#pragma once

#include <QByteArray>
#include <QImage>

// Small JPEG files made with libjpeg's encoder, and libjpeg's own decode of
// them to compare with what the picture classes draw.
namespace JpegFixtures {

struct Options {
    bool grayscale = false;
    bool progressive = false; // jpeg_simple_progression
    int scans = 0;            // > 0: a progressive script of exactly this many scans (colour only)
    // > 0: a progressive script of successive approximation (colour only):
    // every coefficient of every component sent in this many bits after the
    // first, one scan a bit, each AC scan over all 63 coefficients.
    int refinedBits = 0;
    int quality = 90;
    // The luma sampling factors (colour only): 2 × 2 is libjpeg's default
    // 4:2:0, 1 × 1 is 4:4:4, 2 × 1 is 4:2:2.
    int lumaH = 2;
    int lumaV = 2;
    bool optimise = false;    // optimised Huffman tables
    int restartInterval = 0;  // MCUs between restart markers, 0: none
};

// A deterministic picture with gradients, edges and noise, so that every
// decoder stage shows in the pixels.
QImage pattern(int width, int height);

// Random pixels: the densest image data a JPEG can hold, the worst case of
// the decoder's caps.
QImage noise(int width, int height);

// One colour all over: image data as thin as it gets.
QImage flat(int width, int height);

QByteArray encode(const QImage &image, const Options &options = {});

// libjpeg's decode of data as RGB32 (grey pictures as equal r, g and b),
// warnings ignored as the game ignores them; a null image if libjpeg gives up.
QImage reference(const QByteArray &data);

// The bytes of data with the frame header (baseline or progressive) claiming
// another size.
QByteArray withFrameSize(QByteArray data, int width, int height);

} // namespace JpegFixtures
