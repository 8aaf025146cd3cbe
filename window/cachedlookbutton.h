#pragma once

#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>

#include <vector>

// A push button that draws its look once for each state it is in and then
// repaints from that drawing. Every step of a spin puts a new picture under
// the button, and its rounded corners let that picture through, so it is
// repainted at every step; the style would otherwise lay out and draw its
// text again each time.
class CachedLookButton : public QPushButton {
    Q_OBJECT

public:
    explicit CachedLookButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // All that the style's drawing of the button depends on.
    struct Look {
        QStyle *style = nullptr;
        int state = 0;
        int features = 0;
        QSize size;
        qreal pixelRatio = 1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QString text;
        QFont font;
        qint64 palette = 0;
        QImage drawn; // the button alone, over transparent pixels
        bool sameAs(const Look &other) const;
    };

    // The pressed, focused and hovered looks of a spin: few enough to keep.
    enum { KeptLooks = 4 };
    std::vector<Look> looks;
};
