#include "picturecontrol.h"

#include "pictureloader.h"

#include <QPaintEvent>
#include <QPainter>

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureControl::~PictureControl() = default;

void PictureControl::showPicture(const std::string &path)
{
    setPicture(PictureLoader::loadFromFile(path));
}

void PictureControl::setPicture(std::unique_ptr<Picture> picture)
{
    current = std::move(picture);
    failureReported = false;
    update();
}

void PictureControl::setScale(qreal scale)
{
    if (scale <= 0 || scale == sceneScale)
        return;
    sceneScale = scale;
    update();
}

void PictureControl::paintEvent(QPaintEvent *event)
{
    // Each pixel is painted once: the picture where it is, the background
    // only around it.
    QPainter painter(this);
    QRegion background = event->region();
    if (current) {
        // A rectangle at a time, each its own clip. Opaque controls over the
        // picture cut its region into many; under a clip of one rectangle Qt
        // copies an image straight, under a clip of many it hands the copy
        // to its thread pool and waits for it.
        for (const QRect &rect : event->region()) {
            painter.setClipRect(rect);
            current->drawScaled(painter, sceneScale, rect);
        }
        painter.setClipping(false);
        background -= current->coveredRect(sceneScale);
    }
    for (const QRect &rect : background)
        painter.fillRect(rect, palette().brush(QPalette::Window));
    if (!current || failureReported)
        return;
    if (const std::optional<std::string> error = current->drawError()) {
        failureReported = true;
        // Not from inside the paint: whoever listens may open a modal box.
        const QString message = QString::fromStdString(*error);
        QMetaObject::invokeMethod(this, [this, message] { emit drawFailed(message); }, Qt::QueuedConnection);
    }
}
