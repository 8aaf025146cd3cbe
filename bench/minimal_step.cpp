// The reference for the CPU of a spin step on screen: the least Qt program
// that shows the sector pictures one after another as a spin does. A
// 972 × 721 window; a click starts 20 steps, 100 ms apart on a precise
// timer; each step reads the next sector file into memory, and the window's
// next paint decodes it with libjpeg straight into the window's own pixels.
// No status line, no cells, no button, no bitmap kept, no checks: only what
// any program must do to put each picture on the screen.
// With --full-screen, the window takes the whole screen and the 972 × 721
// scene is scaled to the largest size that fits, centred: each paint decodes
// the picture into an image and draws it scaled with QPainter's smooth
// drawImage.
#include "benchpictures.h"

#include <QApplication>
#include <QFile>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

namespace {

class StepWindow : public QWidget
{
public:
    explicit StepWindow(bool fullScreen) : fullScreen(fullScreen)
    {
        setWindowTitle(QStringLiteral("Steps"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (fullScreen) {
            // A window of the screen's size where no window manager runs.
            setWindowFlag(Qt::FramelessWindowHint);
            setGeometry(screen()->geometry());
            const double scale = std::min(width() / 972.0, height() / 721.0);
            const QSizeF scene = QSizeF(972, 721) * scale;
            picture = QRectF(QPointF((width() - scene.width()) / 2, (height() - scene.height()) / 2),
                             QSizeF(960, 720) * scale);
        } else {
            setFixedSize(972, 721);
            move(177, 108);
        }
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, [this] {
            nextPicture();
            if (++steps == 20)
                timer.stop();
        });
        nextPicture();
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        steps = 0;
        timer.start();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (fullScreen)
            paintScaled(painter, *event);
        else
            paintInPlace(painter);
    }

private:
    // Decodes straight into the window's pixels.
    void paintInPlace(QPainter &painter)
    {
        QPaintDevice *device = painter.paintEngine()->paintDevice();
        if (file.isEmpty() || device->devType() != QInternal::Image)
            return;
        auto *image = static_cast<QImage *>(device);
        const QPoint origin = painter.deviceTransform().map(QPoint(0, 0));
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        // Only pictures that fit the window, as the built ones do.
        if (origin.x() + int(cinfo.output_width) > image->width())
            cinfo.output_height = 0;
        while (cinfo.output_scanline < cinfo.output_height && origin.y() + int(cinfo.output_scanline) < image->height()) {
            JSAMPROW row = image->scanLine(origin.y() + int(cinfo.output_scanline)) + origin.x() * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
    }

    // Decodes into an image, then draws it at the scene's scale.
    void paintScaled(QPainter &painter, const QPaintEvent &event)
    {
        if (!picture.contains(QRectF(event.rect())))
            painter.fillRect(rect(), Qt::black);
        if (file.isEmpty())
            return;
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        if (decoded.width() != int(cinfo.output_width) || decoded.height() != int(cinfo.output_height))
            decoded = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = decoded.scanLine(int(cinfo.output_scanline));
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(picture.topLeft(), QSizeF(decoded.size()) * (picture.width() / 960)), decoded);
    }

    void nextPicture()
    {
        QFile picturefile(names[next++ % names.size()]);
        if (picturefile.open(QIODevice::ReadOnly))
            file = picturefile.readAll();
        if (fullScreen)
            update(picture.toAlignedRect());
        else
            update();
    }

    const bool fullScreen;
    QRectF picture; // full screen: where the 960 × 720 picture stands
    QImage decoded;
    const QStringList names = BenchPictures::sectorNames();
    qsizetype next = 0;
    QByteArray file;
    QTimer timer;
    int steps = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    StepWindow window(app.arguments().contains(QStringLiteral("--full-screen")));
    window.show();
    return app.exec();
}
