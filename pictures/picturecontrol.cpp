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
        // At a fractional scale of screen pixels the picture is drawn smooth;
        // at a whole one each of its pixels is a block of whole screen pixels.
        const qreal pixels = sceneScale * devicePixelRatioF();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, pixels != std::floor(pixels));
        const QRect shown = current->shownRect();
        // The picture ends on the control's last whole pixel that it covers.
        const QRect covered(0, 0, int(std::floor(shown.width() * sceneScale)),
                            int(std::floor(shown.height() * sceneScale)));
        painter.save();
        if (sceneScale != 1) {
            painter.setClipRect(covered);
            painter.scale(sceneScale, sceneScale);
        }
        current->draw(painter, QPoint(0, 0));
        painter.restore();
        background -= covered;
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
