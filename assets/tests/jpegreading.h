#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// What the tests need to know of a JPEG file, as libjpeg reads it.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool yCbCr = false;
    bool progressive = false;
    bool jfif = false;
    int densityUnit = 0;
    int xDensity = 0;
    int yDensity = 0;
};

// Empty when libjpeg cannot read the file; libjpeg errors never end the process.
std::optional<JpegHeader> readJpegHeader(const QByteArray &file);
// The pixels as RGB triples, row by row; empty when the file cannot be decoded.
std::vector<unsigned char> decodeRgb(const QByteArray &file);
