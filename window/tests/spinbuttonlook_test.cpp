#include "unit1.h"

#include "openwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's own styles and the ones Debian's adwaita-qt6 brings, which GNOME
// users choose for Qt programs.
const char *const styles[] = {"Fusion", "Windows", "adwaita", "adwaita-dark"};

// The button as the style draws it once its animations are over: unchanged
// across grabs taken a few of the style's frames apart.
QImage settledLook(QPushButton &button)
{
    QImage last = button.grab().toImage();
    QElapsedTimer sinceLast;
    sinceLast.start();
    QImage now;
    const bool settled = QTest::qWaitFor(
        [&] {
            if (sinceLast.elapsed() < 100)
                return false;
            now = button.grab().toImage();
            const bool same = now == last;
            last = now;
            sinceLast.restart();
            return same;
        },
        10000);
    EXPECT_TRUE(settled) << "the button's look never settles";
    return now;
}

struct Looks {
    QImage idle;     // with the focus, the mouse elsewhere
    QImage hovered;  // with the focus, the mouse over it
    QImage pressed;  // the mouse held down on it
};

// The button's looks as a player brings them on; away is a point of its
// window off the button.
Looks looksOf(QPushButton &button, QPoint away)
{
    Looks looks;
    button.setFocus();
    QTest::mouseMove(button.window(), away);
    EXPECT_TRUE(button.hasFocus());
    EXPECT_FALSE(button.underMouse());
    looks.idle = settledLook(button);

    QTest::mouseMove(&button);
    EXPECT_TRUE(button.underMouse());
    looks.hovered = settledLook(button);

    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isDown());
    looks.pressed = settledLook(button);
    // Let go off the button: no click, so no spin.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-1, -1));
    EXPECT_FALSE(button.isDown());
    return looks;
}

class SpinButtonLook : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override { kept = QApplication::style()->name(); }
    void TearDown() override
    {
        Form1 = nullptr;
        QApplication::setStyle(QStyleFactory::create(kept));
    }

private:
    QString kept;
};

} // namespace

// In each style, the spin button looks, pixel for pixel, as a plain push
// button with its settings does: idle with the focus, hovered and pressed.
// And it reads its text: a button without one looks otherwise.
TEST_P(SpinButtonLook, AsAPlainPushButton)
{
    const QString name = QString::fromLatin1(GetParam());
    QStyle *style = QStyleFactory::create(name);
    ASSERT_NE(style, nullptr) << "no style " << name.toStdString() << " among "
                              << QStyleFactory::keys().join(u' ').toStdString();
    QApplication::setStyle(style);

    const std::unique_ptr<TForm1> form = openWindow(1, {});
    auto *plain = new QPushButton(QStringLiteral("Кручу барабан"), form.get());
    plain->setGeometry(264, 400, 289, 41);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(32);
    font.setBold(true);
    plain->setFont(font);
    QPalette palette = plain->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 128, 0));
    plain->setPalette(palette);
    plain->setAutoDefault(true);
    plain->setFocusPolicy(Qt::StrongFocus);

    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QPoint away(10, 560);

    const Looks game = looksOf(*form->BitBtn1, away);
    const Looks expected = looksOf(*plain, away);
    EXPECT_TRUE(game.idle == expected.idle) << "idle";
    EXPECT_TRUE(game.hovered == expected.hovered) << "hovered";
    EXPECT_TRUE(game.pressed == expected.pressed) << "pressed";

    plain->setText(QString());
    plain->setFocus();
    QTest::mouseMove(form.get(), away);
    EXPECT_FALSE(game.idle == settledLook(*plain)) << "the spin button shows no text";
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, SpinButtonLook, testing::ValuesIn(styles),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return QString::fromLatin1(info.param).remove(u'-').toStdString();
                         });
