#pragma once

#include "picture.h"

#include <QWidget>

#include <memory>
#include <string>

// The control that shows one picture at its top-left corner, drawn at the
// scene's scale and cut off at its edges, over the window's background. It
// owns the picture and frees the one it replaces.
class PictureControl : public QWidget
{
    Q_OBJECT

public:
    explicit PictureControl(QWidget *parent = nullptr);
    ~PictureControl() override;

    // Loads the file at path; only when that succeeds frees the old picture,
    // takes the new one and schedules a repaint. Throws PictureError and keeps
    // the old picture on failure.
    void showPicture(const std::string &path);
    void setPicture(std::unique_ptr<Picture> picture);
    const Picture *picture() const { return current.get(); }

    // Each picture pixel becomes scale × scale of the control's (> 0,
    // default 1).
    void setScale(qreal scale);
    qreal scale() const { return sceneScale; }

signals:
    // Sent once per picture, from the event loop after the paint, when its
    // first draw found that it cannot be decoded.
    void drawFailed(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Picture> current;
    bool failureReported = false;
    qreal sceneScale = 1;
};
