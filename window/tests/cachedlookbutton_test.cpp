#include "cachedlookbutton.h"

#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// A backdrop of stripes, so that whatever the button lets through shows.
class Backdrop : public QWidget {
public:
    Backdrop()
    {
        resize(320, 60);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int x = 0; x < width(); ++x)
            painter.fillRect(x, 0, 1, height(), QColor::fromHsv(x * 7 % 360, 200, 40 + x % 200));
    }
};

template <typename Button>
QImage drawn(const std::function<void(QPushButton &)> &state, Button *&kept, Backdrop &backdrop)
{
    if (!kept) {
        kept = new Button(QStringLiteral("Кручу барабан"), &backdrop);
        kept->setGeometry(10, 10, 289, 41);
        QFont font = kept->font();
        font.setPixelSize(32);
        font.setBold(true);
        kept->setFont(font);
        QPalette palette = kept->palette();
        palette.setColor(QPalette::ButtonText, QColor(0, 128, 0));
        kept->setPalette(palette);
    }
    state(*kept);
    return backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

// The button repainted from its kept look shows what a plain push button
// shows in every state it passes through, over what lies under it: a kept
// look is never shown for a state it was not drawn in.
TEST(CachedLookButton, LooksAsAPushButtonInEveryState)
{
    Backdrop plainBackdrop, cachedBackdrop;
    QPushButton *plain = nullptr;
    CachedLookButton *cached = nullptr;
    const struct {
        const char *state;
        std::function<void(QPushButton &)> set;
    } states[] = {
        {"up", [](QPushButton &) {}},
        {"down", [](QPushButton &b) { b.setDown(true); }},
        {"up again", [](QPushButton &b) { b.setDown(false); }},
        {"default", [](QPushButton &b) { b.setDefault(true); }},
        {"other text", [](QPushButton &b) { b.setText(QStringLiteral("Барабан")); }},
        {"disabled", [](QPushButton &b) { b.setEnabled(false); }},
        {"enabled, red text",
         [](QPushButton &b) {
             b.setEnabled(true);
             QPalette palette = b.palette();
             palette.setColor(QPalette::ButtonText, Qt::red);
             b.setPalette(palette);
         }},
        {"wider", [](QPushButton &b) { b.resize(300, 41); }},
    };
    for (const auto &row : states) {
        SCOPED_TRACE(row.state);
        const QImage expected = drawn(row.set, plain, plainBackdrop);
        const QImage shown = drawn(row.set, cached, cachedBackdrop);
        // Drawn over transparent pixels first, an edge pixel may round apart by one.
        EXPECT_LE(largestDifference(shown, expected), 1);
    }
}
