#include "picturecontrol.h"

#include "changedarea.h"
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
    next = std::move(picture);
    if (changing)
        return;
    changing = true;
    // Decoded once the caller's handler has returned, and painted at once:
    // an update would wait a turn of the event loop for its paint, and a
    // spin's step pays for that turn every time.
    QMetaObject::invokeMethod(this, [this] { repaint(takeNext()); }, Qt::QueuedConnection);
}

QRect PictureControl::takeNext()
{
    if (!changing)
        return {};
    changing = false;
    QRect change = rect();
    Picture *under = current && next && next->shownRect() == current->shownRect() ? current.get() : nullptr;
    if (under) {
        const QRect pixels = next->decodeOver(*under);
        // A broken picture is painted whole: its paint reports it.
        if (!next->drawError())
            change = ChangedArea::reach(pixels, sceneScale) & rect();
    } else if (next && spare && next->shownRect() == spare->shownRect()) {
        next->decodeOver(*spare);
    } else if (next) {
        next->decode();
    }
    // A picture with nothing to show (an empty file) keeps the one before
    // it for the bitmap the next may take, rather than taking new memory
    // where the heap has moved on.
    std::unique_ptr<Picture> before = std::move(current);
    current = std::move(next);
    if (current && current->shownRect().isEmpty()) {
        if (before && !before->shownRect().isEmpty())
            spare = std::move(before);
    } else {
        spare.reset();
    }
    failureReported = false;
    return change;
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
    // A paint before the event loop got to the new picture, perhaps into a
    // grab and not the screen: the screen gets what it changes next.
    const QRect change = takeNext();
    if (!change.isEmpty())
        QMetaObject::invokeMethod(this, [this, change] { update(change); }, Qt::QueuedConnection);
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
