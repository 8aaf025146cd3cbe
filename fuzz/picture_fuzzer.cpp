// libFuzzer target for the path a sector file takes: its bytes become a
// JpegPicture (the header is read at load, under the picture's caps), then
// the picture is drawn into an image the size of the picture control: the
// first draw decodes it, the two after it draw its bitmap.
//
// What counts as a finding besides the sanitizers' reports: a failure other
// than PictureError at load, any exception from a draw (draws never throw),
// and a draw error that is not a "JPEG error #<n>" message.
#include "jpegpicture.h"
#include "pictureerror.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "picture fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    std::unique_ptr<JpegPicture> picture;
    try {
        picture = std::make_unique<JpegPicture>(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    } catch (const PictureError &) {
        return 0; // refused at load: the game shows the message in its box
    }
    if (picture->size().width() < 0 || picture->size().height() < 0)
        finding("a picture of negative size");

    static QImage control(Picture::ShownSize, QImage::Format_RGB32);
    control.fill(Qt::black);
    QPainter painter(&control);
    picture->draw(painter, QPoint(0, 0));
    if (const auto error = picture->drawError(); error && error->rfind("JPEG error #", 0) != 0)
        finding("a draw error that is not a JPEG error");
    // The paints after it, from the bitmap: as shown, and a part smooth at a
    // full screen's fractional scale.
    picture->draw(painter, QPoint(0, 0));
    picture->drawScaled(painter, 2160.0 / Picture::ShownSize.height(), QRect(5, 3, 97, 61));
    return 0;
}
