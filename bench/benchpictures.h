#pragma once

#include "jpegreader.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The pictures the benchmarks measure, the build's own and photo-sized files
// made from them, and the reference decode of them.
namespace BenchPictures {

// The sixteen sector pictures of the build (960 × 720), in wheel order, as
// paths relative to the folder that holds "baraban".
QStringList sectorNames();

// The folder of the build's programs, which holds the built "baraban".
QString builtFolder();

// A picture of this size tiled with the first sector picture: a photo as
// detailed as the picture all over.
QImage tiled(int width, int height);

// A game folder whose "baraban" holds, for every sector, a 4032 × 3024
// baseline photo-sized file with the sector picture at its top-left corner,
// encoded as the build encodes its pictures (quality 90, 4:4:4). The rest of
// the photo is white, or, tiled, the sector picture again and again. Made
// once, beside the programs, and kept.
enum class Rest { White, Tiled };
QString bigFolder(Rest rest = Rest::White);

// The reference measured in this process: libjpeg's read and decode of the
// part within limit of each of the sixteen sector files in folder, passes
// times, back to back; in CPU ms a file.
double decodeMs(const QString &folder, int passes, JpegReader::Size limit);

// Writes data to path through a file beside it, so that a run cut short
// leaves no half file; throws std::runtime_error when it cannot.
void writeOnce(const QString &path, const QByteArray &data);

} // namespace BenchPictures
