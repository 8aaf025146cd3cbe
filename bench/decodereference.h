#pragma once

#include <QString>

#include <chrono>

// The references measured in this process, in CPU ms a file over the set's
// sixteen sector files in the folder that holds "baraban".
namespace DecodeReference {

// A bare libjpeg read and decode of each file, passes times, back to back,
// or each after a pause as long as a step's.
double bareMs(const QString &folder, int passes, std::chrono::milliseconds pause = std::chrono::milliseconds(0));
// libjpeg's least work for the part of each file a 972 × 721 window shows
// (ShownPartDecoder), passes times, back to back.
double shownPartMs(const QString &folder, int passes);

} // namespace DecodeReference
