/*
 * Runs a modal prompt for one word and hands back the checked result. ask() blocks in exec() while
 * OK leads to accept(), which either shows a refusal and leaves the dialog open or stores the
 * puzzle and closes it. The stored puzzle is read only after an Accepted result, so it must be set
 * before QDialog::accept() ends the loop.
 */
#include "worddialog.h"

#include "announcer.h"
#include "failureguard.h"
#include "hostword.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WordDialog::WordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WordDialog"));
    setWindowTitle(FailureGuard::title());

    auto *prompt = new QLabel(QStringLiteral("&Загаданное слово:"), this);
    line = new QLineEdit(this);
    line->setObjectName(QStringLiteral("word"));
    line->setEchoMode(QLineEdit::Password);
    // Longer input, typed or pasted, is cut at 64 characters; the letter limits are enforced in
    // accept().
    line->setMaxLength(64);
    prompt->setBuddy(line);
    reveal = new QCheckBox(QStringLiteral("&Показать"), this);
    reveal->setObjectName(QStringLiteral("reveal"));
    connect(reveal, &QCheckBox::toggled, line,
            [this](bool shown) { line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });

    auto *note = new QLabel(QStringLiteral("От %1 до %2 русских букв, можно с Ё").arg(int(HostWord::MinLetters)).arg(int(HostWord::MaxLetters)), this);
    refusal = new QLabel(this);
    refusal->setObjectName(QStringLiteral("refusal"));
    refusal->setTextFormat(Qt::PlainText);
    QPalette palette = refusal->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    refusal->setPalette(palette);
    refusal->hide();
    announcer = new Announcer(this);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &WordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WordDialog::reject);

    auto *entry = new QHBoxLayout;
    entry->addWidget(line, 1);
    entry->addWidget(reveal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(entry);
    layout->addWidget(note);
    layout->addWidget(refusal);
    layout->addWidget(buttons);
    // Ties the window to the layout's size hint, so it grows when the hidden refusal label
    // appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    line->setFocus();
}

std::optional<Puzzle> WordDialog::ask(QWidget *parent)
{
    WordDialog dialog(parent);
    // Cancel, Escape and closing the window all end here; otherwise the puzzle is copied out
    // before the dialog is destroyed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.puzzle();
}

void WordDialog::accept()
{
    // toStdString() gives UTF-8, so a Russian letter reaches the check as two bytes.
    const HostWord checked = HostWord::check(line->text().toStdString());
    if (!checked.valid()) {
        const QString why = QString::fromStdString(checked.refusal());
        refusal->setText(why);
        refusal->show();
        announcer->announce(why);
        line->setFocus();
        // With the text selected, the next keystroke replaces it; returning without
        // QDialog::accept() keeps exec() running.
        line->selectAll();
        return;
    }
    word = checked.puzzle();
    // The word lives on in the board alone; dots first, so that a screen
    // reader is not told what the clearing took away.
    line->setEchoMode(QLineEdit::Password);
    line->clear();
    QDialog::accept();
}
