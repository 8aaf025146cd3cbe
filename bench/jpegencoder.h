#pragma once

#include <QByteArray>

class QImage;

// libjpeg's encoder with the few settings the bench's pictures need.
struct JpegEncoder {
    int quality = 90;
    bool fullChroma = true;  // 4:4:4, as the build's pictures; false: 4:2:0
    bool grey = false;
    bool progressive = false; // libjpeg's own progression
    int scans = 0;            // > 0: a DC scan, then the AC bands of the three components in scans − 1 scans
    int refinedBits = 0;      // > 0: every coefficient sent in this many more bits, one scan a bit
    bool optimise = false;    // optimised Huffman tables
    int restartInterval = 0;  // MCUs between restart markers

    QByteArray encode(const QImage &image) const;
    // data with the frame header claiming another size.
    static QByteArray claimingSize(QByteArray data, int width, int height);
};
