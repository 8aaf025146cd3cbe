#include "worddialog.h"

#include "accessibilityrecorder.h"
#include "failureguard.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Types text as a keyboard with that layout does: QTest::keyClicks knows
// Latin letters alone.
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

QString joined(const Puzzle &puzzle)
{
    QString word;
    for (const std::string &letter : puzzle.letters)
        word += QString::fromStdString(letter);
    return word;
}

class WordDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        line = dialog.findChild<QLineEdit *>(QStringLiteral("word"));
        reveal = dialog.findChild<QCheckBox *>(QStringLiteral("reveal"));
        refusal = dialog.findChild<QLabel *>(QStringLiteral("refusal"));
        buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_TRUE(line && reveal && refusal && buttons);
    }

    void type(const QString &text)
    {
        line->clear();
        typeInto(line, text);
    }
    void clickOk() { buttons->button(QDialogButtonBox::Ok)->click(); }

    WordDialog dialog;
    QLineEdit *line = nullptr;
    QCheckBox *reveal = nullptr;
    QLabel *refusal = nullptr;
    QDialogButtonBox *buttons = nullptr;
};

} // namespace

// Titled with the program's title; the line shows dots until "Показать" is
// ticked, and dots again once it is cleared.
TEST_F(WordDialogTest, ShowsDotsUntilRevealed)
{
    EXPECT_EQ(dialog.windowTitle(), FailureGuard::title());
    type(QStringLiteral("кот"));
    EXPECT_EQ(line->text(), QStringLiteral("кот"));
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(line->displayText().contains(QStringLiteral("кот")));
    EXPECT_EQ(line->displayText().size(), 3);

    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_EQ(line->displayText(), QStringLiteral("кот"));
    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(line->displayText().contains(QStringLiteral("кот")));
}

// A bad word keeps the dialog open with the reason under the line; the
// host fixes it and OK is taken, with the word in capitals.
TEST_F(WordDialogTest, TakesOkOnlyForAValidWord)
{
    const std::vector<std::pair<QString, QString>> refused = {
        {QStringLiteral("к"), QStringLiteral("Слово слишком короткое: нужно не меньше 2 букв.")},
        {QStringLiteral("абвгдежзийк"), QStringLiteral("Слово слишком длинное: в нём может быть не больше 10 букв.")},
        {QStringLiteral("коQт"), QStringLiteral("Символ «Q» — не русская буква.")},
    };
    for (const auto &[typed, why] : refused) {
        SCOPED_TRACE(typed.toStdString());
        type(typed);
        clickOk();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(refusal->isVisible());
        EXPECT_EQ(refusal->text(), why);
        EXPECT_TRUE(dialog.puzzle().letters.empty());
    }

    type(QStringLiteral(" ёЖик "));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(joined(dialog.puzzle()), QStringLiteral("ЁЖИК"));
    EXPECT_TRUE(line->text().isEmpty()) << "the word stays in the board alone";
}

// Cancel and Escape give no word, whatever was typed.
TEST_F(WordDialogTest, CancelGivesNoWord)
{
    type(QStringLiteral("кот"));
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.puzzle().letters.empty());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    type(QStringLiteral("кот"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.puzzle().letters.empty());
}

namespace {

// Every text the accessibility events carry while they are recorded.
struct AccessibleTextsHeard {
    AccessibleTextsHeard() { previous = QAccessible::installUpdateHandler(&hear); }
    ~AccessibleTextsHeard() { QAccessible::installUpdateHandler(previous); }

    static void hear(QAccessibleEvent *event)
    {
        switch (event->type()) {
        case QAccessible::TextInserted:
            heard() << static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            heard() << static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            heard() << update->textInserted() << update->textRemoved();
            break;
        }
        case QAccessible::ValueChanged:
            heard() << static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
            break;
        default:
            break;
        }
        if (QAccessibleInterface *object = event->accessibleInterface())
            for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
                heard() << object->text(t);
    }
    static QStringList &heard()
    {
        static QStringList texts;
        return texts;
    }

    QAccessible::UpdateHandler previous = nullptr;
};

} // namespace

// While the line shows dots, neither its accessible texts nor the events it
// sends as the host types carry the word; with "Показать" ticked they may.
TEST(WordDialogAccessibility, NeverReadsTheHiddenWord)
{
    AccessibilityRecorder screenReader;
    AccessibleTextsHeard::heard().clear();
    AccessibleTextsHeard listening;
    WordDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *line = dialog.findChild<QLineEdit *>(QStringLiteral("word"));
    ASSERT_NE(line, nullptr);

    // Letters that no label of the dialog holds, so that one leaked shows.
    const QString word = QStringLiteral("щюфэ");
    line->setFocus();
    typeInto(line, word);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Delete);
    line->setText(QStringLiteral("фэ"));
    ASSERT_EQ(line->text(), QStringLiteral("фэ"));

    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(control, nullptr);
    QStringList texts = AccessibleTextsHeard::heard();
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
        texts << control->text(t);
    if (QAccessibleTextInterface *text = control->textInterface()) {
        texts << text->text(0, text->characterCount());
        int start = 0, end = 0;
        texts << text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    }
    if (QAccessibleValueInterface *value = control->valueInterface())
        texts << value->currentValue().toString();
    for (const QString &text : texts)
        for (const QChar letter : word)
            EXPECT_FALSE(text.contains(letter, Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("*"))) << "the edits are still reported, as stars";

    // Shown, the line is read as any other.
    dialog.findChild<QCheckBox *>(QStringLiteral("reveal"))->setChecked(true);
    AccessibleTextsHeard::heard().clear();
    typeInto(line, QStringLiteral("щ"));
    EXPECT_TRUE(AccessibleTextsHeard::heard().contains(QStringLiteral("щ")));
}

// Two dialogs open at once and closed in the order they opened: the word
// stays hidden while one is open, and once both are gone the events reach
// the screen reader as they are.
TEST(WordDialogAccessibility, TwoDialogsHideTheWordInAnyOrder)
{
    AccessibilityRecorder screenReader;
    AccessibleTextsHeard::heard().clear();
    AccessibleTextsHeard listening;
    auto first = std::make_unique<WordDialog>();
    auto second = std::make_unique<WordDialog>();
    first.reset();
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    auto *line = second->findChild<QLineEdit *>(QStringLiteral("word"));
    line->setFocus();
    typeInto(line, QStringLiteral("щю"));
    EXPECT_FALSE(AccessibleTextsHeard::heard().join(QString()).contains(QStringLiteral("щ")));
    second.reset();

    QLineEdit plain;
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    plain.setFocus();
    AccessibleTextsHeard::heard().clear();
    typeInto(&plain, QStringLiteral("щ"));
    EXPECT_TRUE(AccessibleTextsHeard::heard().contains(QStringLiteral("щ")));
}
