// The reference for the CPU of a spin step on screen: the least Qt program
// that shows the sector pictures one after another as a spin does. A
// 972 × 721 window; a click starts 20 steps, 100 ms apart on a precise
// timer; each step reads the next sector file into memory, and the window's
// next paint decodes it with libjpeg straight into the window's own pixels.
// No status line, no cells, no button, no bitmap kept, no checks: only what
// any program must do to put each picture on the screen.
#include "benchpictures.h"

#include <QApplication>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

namespace {

class StepWindow : public QWidget
{
public:
    StepWindow()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(972, 721);
        move(177, 108);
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

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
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

private:
    void nextPicture()
    {
        QFile picture(names[next++ % names.size()]);
        if (picture.open(QIODevice::ReadOnly))
            file = picture.readAll();
        update();
    }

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
    StepWindow window;
    window.show();
    return app.exec();
}
