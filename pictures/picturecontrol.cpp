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

void PictureControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    if (!current)
        return;
    current->draw(painter, QPoint(0, 0));
    if (failureReported)
        return;
    if (const std::optional<std::string> error = current->drawError()) {
        failureReported = true;
        // Not from inside the paint: whoever listens may open a modal box.
        const QString message = QString::fromStdString(*error);
        QMetaObject::invokeMethod(this, [this, message] { emit drawFailed(message); }, Qt::QueuedConnection);
    }
}
