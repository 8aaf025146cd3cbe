#include "newwordkey.h"

#include "accessibilityrecorder.h"
#include "intervaltimer.h"
#include "openwindow.h"
#include "picturecontrol.h"
#include "unit1.h"
#include "worddialog.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every text the accessibility tree under root holds.
void collectTexts(QAccessibleInterface *root, QStringList &texts)
{
    if (!root)
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
        texts << root->text(t);
    for (int i = 0; i < root->childCount(); ++i)
        collectTexts(root->child(i), texts);
}

class NewWord : public testing::Test {
protected:
    void SetUp() override
    {
        form = openWindow(1, {7, 10});
        new NewWordKey(*form);
        form->FormCreate();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { Form1 = nullptr; }

    // Answers the next word dialog once it opens: with word, or with Cancel
    // when word is empty. opened learns whether a spin ran at that moment.
    void answerNextDialog(const QString &word)
    {
        answered = false;
        auto *poll = new QTimer(form.get());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, word] {
            auto *dialog = qobject_cast<WordDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            spinningWhenAsked = form->spinning();
            boxOpenWhenAsked = false;
            for (QWidget *window : QApplication::topLevelWidgets())
                boxOpenWhenAsked |= qobject_cast<QMessageBox *>(window) && window->isVisible();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (word.isEmpty()) {
                buttons->button(QDialogButtonBox::Cancel)->click();
            } else {
                dialog->findChild<QLineEdit *>(QStringLiteral("word"))->setText(word);
                buttons->button(QDialogButtonBox::Ok)->click();
            }
            answered = true;
        });
        poll->start(10);
    }
    void pressCtrlN() { QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier); }

    QLabel *cell(int n) { return form->findChild<QLabel *>(QStringLiteral("Label%1").arg(n + 1)); }
    QString nameOf(QObject *object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }

    std::unique_ptr<TForm1> form;
    bool answered = false;
    bool spinningWhenAsked = false;
    bool boxOpenWhenAsked = false;
};

} // namespace

// Ctrl+N hides a word of another length in a new row of covered cells,
// stacked as the first row was; the wheel and the status line stay, and
// the keys play the new word.
TEST_F(NewWord, CoversTheNewWordsCells)
{
    form->pressCell(3);
    const QString description = form->Image1->accessibleDescription();
    const QString status = form->Label1->text();

    answerNextDialog(QStringLiteral("ёжик"));
    pressCtrlN();
    ASSERT_TRUE(answered);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(cell(n), nullptr);
        EXPECT_EQ(cell(n)->text(), QStringLiteral("?"));
        EXPECT_TRUE(cell(n)->isVisible());
        EXPECT_EQ(nameOf(cell(n)), QStringLiteral("Буква %1 из 4: закрыта").arg(n));
    }
    for (int n = 5; n <= 10; ++n)
        EXPECT_EQ(cell(n), nullptr) << n;
    EXPECT_EQ(form->Image1->accessibleDescription(), description);
    EXPECT_EQ(form->Label1->text(), status);
    QStringList widgets;
    for (QObject *child : form->children())
        if (child->isWidgetType())
            widgets << child->objectName();
    EXPECT_EQ(widgets, QStringList({"Image1", "Label1", "Label2", "Label3", "Label4", "Label5", "BitBtn1"}));

    QTest::keyClick(form->BitBtn1, Qt::Key_5);
    EXPECT_EQ(cell(4)->text(), QStringLiteral("?"));
    QTest::keyClick(form->BitBtn1, Qt::Key_3);
    EXPECT_EQ(cell(3)->text(), QStringLiteral("И"));
    QTest::mouseClick(cell(1), Qt::LeftButton);
    EXPECT_EQ(cell(1)->text(), QStringLiteral("Ё"));
    EXPECT_EQ(nameOf(cell(1)), QStringLiteral("Буква 1 из 4: Ё"));
}

// Cancel leaves the game as it was, opened cells and all.
TEST_F(NewWord, CancelKeepsTheGame)
{
    form->pressCell(3);
    answerNextDialog(QString());
    pressCtrlN();
    ASSERT_TRUE(answered);
    for (int n = 1; n <= 10; ++n)
        ASSERT_NE(cell(n), nullptr) << n;
    EXPECT_EQ(cell(3)->text(), QStringLiteral("Л"));
    EXPECT_EQ(cell(4)->text(), QStringLiteral("?"));
}

// During a spin the key waits for the stop: every step is shown, and the
// dialog opens on the wheel at rest.
TEST_F(NewWord, WaitsForTheSpinToStop)
{
    int ticks = 0;
    QObject::connect(form->Timer1, &IntervalTimer::timeout, form.get(), [&] { ++ticks; });
    form->BitBtn1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 10000));
    answerNextDialog(QStringLiteral("кот"));
    pressCtrlN();
    EXPECT_FALSE(answered) << "the dialog opened in mid-spin";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    EXPECT_FALSE(spinningWhenAsked);
    EXPECT_EQ(ticks, 11) << "the spin was cut short";
    EXPECT_EQ(form->Label1->text(), QStringLiteral("40"));
    ASSERT_NE(cell(3), nullptr);
    EXPECT_EQ(cell(4), nullptr);
}

// A box that is open when the dialog is due (the error of a spin that
// failed as it stopped) is closed before the dialog opens over the window.
TEST_F(NewWord, WaitsForAnOpenBoxToClose)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("wheelword1"), QStringLiteral("Ошибка."), QMessageBox::Ok,
                    form.get());
    // As a failing last step shows its box once the spin has stopped.
    QObject::connect(form.get(), &TForm1::spinStopped, form.get(), [&] {
        QTimer::singleShot(300, &box, &QMessageBox::accept);
        box.exec();
    });
    form->BitBtn1->click();
    answerNextDialog(QStringLiteral("кот"));
    pressCtrlN();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000)) << "no dialog once the box closed";
    EXPECT_FALSE(boxOpenWhenAsked) << "the dialog opened over the box";
    ASSERT_NE(cell(3), nullptr);
    EXPECT_EQ(cell(4), nullptr);
}

// Nowhere in the accessibility tree is a covered letter of the new word;
// an opened one is read as it shows.
TEST_F(NewWord, AccessibilityNeverHoldsACoveredLetter)
{
    AccessibilityRecorder screenReader;
    // Letters no other text of the window holds, so that one leaked shows.
    answerNextDialog(QStringLiteral("щюэ"));
    pressCtrlN();
    ASSERT_TRUE(answered);
    const auto heard = [this] {
        QStringList texts;
        collectTexts(QAccessible::queryAccessibleInterface(form.get()), texts);
        return texts.join(u'\n');
    };
    const QString covered = heard();
    for (const QChar letter : QStringLiteral("ЩЮЭ"))
        EXPECT_FALSE(covered.contains(letter, Qt::CaseInsensitive)) << covered.toStdString();
    EXPECT_TRUE(covered.contains(QStringLiteral("Буква 2 из 3: закрыта")));

    form->pressCell(2);
    const QString opened = heard();
    EXPECT_TRUE(opened.contains(QStringLiteral("Буква 2 из 3: Ю")));
    EXPECT_FALSE(opened.contains(u'Щ'));
    EXPECT_FALSE(opened.contains(u'Э'));
}
