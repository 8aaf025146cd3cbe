#pragma once

#include <cstdint>

// What a JPEG picture may cost before it is refused. Each is derived in
// docs/decisions.md from what bench/ measures: every picture a camera,
// a phone or an editor writes up to 4032 × 3024 passes, and no picture holds
// the window's thread for a second or takes the program over 160 MiB.
namespace JpegCaps {

// Pixels whose coefficients are read: a single-scan picture's width × its
// shown rows, a multi-scan one's width × height.
constexpr std::uint64_t MaxPixels = 25'000'000;
// Scans of a multi-scan picture.
constexpr int MaxScans = 100;
// A multi-scan picture's work: each scan its blocks × (its coefficients + 3),
// and 4 for each byte of image data read.
constexpr std::uint64_t MaxScanWork = 180'000'000;
// libjpeg's working memory: a multi-scan picture's coefficients.
constexpr long MaxDecoderMemory = 72L << 20;

} // namespace JpegCaps
