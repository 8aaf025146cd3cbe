#pragma once

#include "picture.h"

#include <QWidget>

#include <memory>
#include <string>

// The control that shows one picture at its top-left corner, drawn at the
// scene's scale and cut off at its edges, over the window's background. It
// owns the picture and frees the one it replaces. A new picture is decoded
// once the caller's handler has returned, and only the pixels it changes
// are painted again.
class PictureControl : public QWidget
{
    Q_OBJECT

public:
    explicit PictureControl(QWidget *parent = nullptr);
    ~PictureControl() override;

    // Loads the file at path; only when that succeeds takes the new picture,
    // to be decoded and compared with the one on show from the event loop
    // (or at the next paint, if that comes first). Throws PictureError and
    // keeps the old picture on failure.
    void showPicture(const std::string &path);
    void setPicture(std::unique_ptr<Picture> picture);
    // The picture last given, decoded or not.
    const Picture *picture() const { return changing ? next.get() : current.get(); }

    // Each picture pixel becomes scale × scale of the control's (> 0,
    // default 1).
    void setScale(qreal scale);
    qreal scale() const { return sceneScale; }

signals:
    // Sent once per picture, from the event loop after its first paint, when
    // decode found that it cannot be read whole.
    void drawFailed(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Decodes the next picture and puts it on show in place of the one
    // before; gives what that changes on the control, to be repainted.
    QRect takeNext();

    std::unique_ptr<Picture> current;
    std::unique_ptr<Picture> next;
    std::unique_ptr<Picture> spare; // off show, its bitmap for the next to take
    bool changing = false; // next is to replace current
    bool failureReported = false;
    qreal sceneScale = 1;
};
