#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

// The pictures the benchmarks measure, and the reference they are measured
// against: a bare libjpeg read and decode of the same bytes.
namespace BenchPictures {

// The sixteen sector pictures of the build (960 × 720), in wheel order, as
// paths relative to the folder that holds "baraban".
QStringList sectorNames();

// The folder of the build's programs, which holds the built "baraban".
QString builtFolder();

// A game folder whose "baraban" holds, for every sector, a 4032 × 3024
// baseline photo-sized file with the sector picture at its top-left corner,
// encoded as the build encodes its pictures (quality 90, 4:4:4). The rest of
// the photo is white, or, tiled, the sector picture again and again: a photo
// as detailed as the picture all over. Made once, beside the programs, and
// kept.
enum class Rest { White, Tiled };
QString bigFolder(Rest rest = Rest::White);

// The reference a step is measured against: read the file, decode it in full
// with libjpeg into 32-bit rows (BGRX), nothing else. The buffers are kept
// from call to call. Returns the number of pixels decoded.
class BareDecoder {
public:
    std::size_t decode(const std::string &path);

private:
    std::vector<unsigned char> file;
    std::vector<unsigned char> pixels;
};

} // namespace BenchPictures
