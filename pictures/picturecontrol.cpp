#include "picturecontrol.h"

#include "pictureloader.h"

#include <QPaintEvent>
#include <QPainter>

#include <QtMath>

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

void PictureControl::setScale(qreal newScale)
{
    if (newScale <= 0 || newScale == scale)
        return;
    scale = newScale;
    update();
}

void PictureControl::paintEvent(QPaintEvent *event)
{
    // Each pixel is painted once: the picture where it is, the background
    // only around it.
    QPainter painter(this);
    // At a fractional scale on the screen the picture is drawn smooth; at a
    // whole one each of its pixels is a block of whole screen pixels.
    const qreal onScreen = scale * devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, onScreen != std::floor(onScreen));
    QRegion background = event->region();
    if (current) {
        painter.save();
        painter.scale(scale, scale);
        current->draw(painter, QPoint(0, 0));
        painter.restore();
        const QRect shown = current->shownRect();
        background -= QRect(QPoint(0, 0), QPoint(qFloor(shown.width() * scale), qFloor(shown.height() * scale)) - QPoint(1, 1));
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
