#pragma once

#include "picture.h"

#include <QWidget>

#include <memory>
#include <string>

// The control that shows one picture: unscaled at its top-left
// corner, cut off at the edges, over the window's background. It owns the
// picture and frees the one it replaces.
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
    // The picture is drawn at this scale (> 0) from the control's top-left.
    void setScale(qreal scale);

signals:
    // Sent once per picture, from the event loop after the paint, when its
    // first draw found that it cannot be decoded.
    void drawFailed(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Picture> current;
    bool failureReported = false;
    qreal scale = 1;
};
