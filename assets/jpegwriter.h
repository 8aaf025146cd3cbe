#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Compresses a picture into a colour baseline JFIF file at 96 dpi with a
// fixed quality, so the same picture always gives the same bytes.
class JpegWriter
{
public:
    enum { Quality = 90, DotsPerInch = 96 };

    // Empty when libjpeg refuses the picture.
    static QByteArray encode(const QImage &image);
    static bool write(const QImage &image, const QString &path);
};
