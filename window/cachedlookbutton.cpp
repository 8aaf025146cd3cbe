/*
 * Paints the button from a small list of finished images. Each paint gathers the inputs of the
 * style's drawing into a Look, searches the list for an equal one, and has the style draw a new
 * image when there is none.
 */
#include "cachedlookbutton.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

CachedLookButton::CachedLookButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

bool CachedLookButton::Look::sameAs(const Look &other) const
{
    // The image is left out: it is the result of these values.
    return style == other.style && state == other.state && features == other.features && size == other.size
        && pixelRatio == other.pixelRatio && direction == other.direction && text == other.text && font == other.font
        && palette == other.palette;
}

void CachedLookButton::paintEvent(QPaintEvent *)
{
    // What QPushButton::paintEvent draws, drawn once into an image.
    QStyleOptionButton option;
    initStyleOption(&option);
    Look look;
    look.style = style();
    look.state = int(option.state);
    look.features = int(option.features);
    look.size = size();
    look.pixelRatio = devicePixelRatioF();
    look.direction = option.direction;
    look.text = option.text;
    look.font = font();
    look.palette = option.palette.cacheKey();
    auto kept = std::find_if(looks.begin(), looks.end(), [&look](const Look &l) { return l.sameAs(look); });
    // Look does not record the icon, so a button with one is drawn afresh at each paint.
    if (kept == looks.end() || !option.icon.isNull()) {
        // Sized in device pixels: 75 by 25 at a ratio of 1.5 gives 113 by 38 after rounding.
        look.drawn = QImage((QSizeF(size()) * look.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        look.drawn.setDevicePixelRatio(look.pixelRatio);
        look.drawn.fill(Qt::transparent);
        {
            // The block ends the painter before the image it paints on is moved into the list.
            QPainter painter(&look.drawn);
            // As a painter on the button itself starts.
            painter.setFont(font());
            painter.setPen(palette().color(foregroundRole()));
            painter.setBrush(palette().brush(backgroundRole()));
            style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        }
        // The oldest look makes room first, so the list never exceeds KeptLooks.
        if (looks.size() == KeptLooks)
            looks.erase(looks.begin());
        looks.push_back(std::move(look));
        // Changing the vector invalidates the iterator found above, so it is set again.
        kept = looks.end() - 1;
    }
    QPainter(this).drawImage(QPoint(0, 0), kept->drawn);
}
