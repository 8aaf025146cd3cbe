#include "unit1.h"

#include "intervaltimer.h"
#include "openwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

struct KeyCase {
    int edition;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    std::set<int> opened;
};

std::set<int> openedCells(TForm1 &form)
{
    std::set<int> opened;
    for (int n = 1; n <= TForm1::MaxCells; ++n)
        if (form.cells[n - 1] && form.cells[n - 1]->text() != "?")
            opened.insert(n);
    return opened;
}

std::string describe(const std::set<int> &cells)
{
    std::string text;
    for (int n : cells)
        text += std::to_string(n) + " ";
    return text;
}

} // namespace

// A key the focused button leaves alone reaches the window: a digit opens
// the cell at its place, a letter every cell that holds it, and nothing else
// opens a cell or spins the wheel.
TEST(GameKeys, KeysOpenTheirCellsAndNoneSpins)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<KeyCase> cases = {
        // Digits on the main row and the keypad; 0 is the tenth cell.
        {1, Qt::Key_1, none, "1", {1}},
        {1, Qt::Key_9, none, "9", {9}},
        {1, Qt::Key_0, none, "0", {10}},
        {1, Qt::Key_4, Qt::KeypadModifier, "4", {4}},
        {1, Qt::Key_0, Qt::KeypadModifier, "0", {10}},
        // Edition 4 ends at cell 7.
        {4, Qt::Key_7, none, "7", {7}},
        {4, Qt::Key_8, none, "8", {}},
        {4, Qt::Key_9, Qt::KeypadModifier, "9", {}},
        {4, Qt::Key_0, none, "0", {}},
        // ЗИГОКАКТУС: a letter in either case opens both К.
        {2, 0x41a, none, "к", {5, 7}},
        {2, 0x41a, Qt::ShiftModifier, "К", {5, 7}},
        {2, 0x418, none, "и", {2}},
        {2, 0x41a, none, "", {5, 7}},  // no text: the key code names the letter
        {2, 0x411, none, "б", {}},      // not in the word
        {2, Qt::Key_K, none, "k", {}},  // a Latin letter is no Cyrillic one
        {2, Qt::Key_C, Qt::ShiftModifier, "C", {}},
        // Keys held with Ctrl, Alt or Meta are the desktop's.
        {1, Qt::Key_1, Qt::ControlModifier, "1", {}},
        {1, Qt::Key_1, Qt::AltModifier, "1", {}},
        {2, 0x41a, Qt::MetaModifier, "к", {}},
        // Other keys.
        {1, Qt::Key_Exclam, Qt::ShiftModifier, "!", {}},
        {1, Qt::Key_Escape, none, "\x1b", {}},
        {1, Qt::Key_Select, none, "", {}},
        {1, Qt::Key_Down, none, "", {}},
        {1, Qt::Key_F1, none, "", {}},
        {1, Qt::Key_Backspace, none, "\b", {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE("edition " + std::to_string(c.edition) + ", key " + std::to_string(c.key) + " \"" + c.text + "\"");
        auto form = openWindow(c.edition, {12});
        const QString text = QString::fromUtf8(c.text);
        QTest::sendKeyEvent(QTest::Press, form->BitBtn1, Qt::Key(c.key), text, c.modifiers);
        QTest::sendKeyEvent(QTest::Release, form->BitBtn1, Qt::Key(c.key), text, c.modifiers);
        EXPECT_EQ(openedCells(*form), c.opened) << "opened: " << describe(openedCells(*form));
        EXPECT_FALSE(form->Timer1->isEnabled()) << "a key other than Enter and Space spun the wheel";
        Form1 = nullptr;
    }
}

// Keys play a whole word, and the button keeps the focus throughout.
TEST(GameKeys, AWholeWordFromTheKeyboard)
{
    auto form = openWindow(5, {});
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // САНСЕВЬЕРА: С opens 1 and 4, А 2 and 10, Е 5 and 8.
    for (const char *letter : {"с", "А", "н", "Е", "в", "ь", "р"}) {
        const QString text = QString::fromUtf8(letter);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(text.toUpper().at(0).unicode()), text,
                            text.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    EXPECT_EQ(openedCells(*form), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1);
    Form1 = nullptr;
}
