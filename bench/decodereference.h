#pragma once

#include <QString>

// The references measured in this process, in CPU ms a file over the set's
// sixteen sector files in the folder that holds "baraban", passes times,
// back to back.
namespace DecodeReference {

// A bare libjpeg read and decode of each whole file into 32-bit rows.
double bareMs(const QString &folder, int passes);
// libjpeg's least work for the part of each file a 972 × 721 window shows.
double shownPartMs(const QString &folder, int passes);

} // namespace DecodeReference
