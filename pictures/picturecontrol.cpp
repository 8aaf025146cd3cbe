#include "picturecontrol.h"

#include "pictureloader.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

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

void PictureControl::paintEvent(QPaintEvent *event)
{
    // Each pixel is painted once: the picture where it is, the background
    // only around it.
    QPainter painter(this);
    // On a screen drawn at a fractional scale the picture is drawn smooth; at
    // a whole scale each of its pixels is a block of whole screen pixels.
    const qreal scale = devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
    QRegion background = event->region();
    if (current) {
        current->draw(painter, QPoint(0, 0));
        background -= current->shownRect();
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
