#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

// Counts a widget's paints and gathers the region they cover.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget);

    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
