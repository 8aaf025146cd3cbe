#include "newwordkey.h"

#include "unit1.h"
#include "worddialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

NewWordKey::NewWordKey(TForm1 &form) : QObject(&form), form(form)
{
    auto *shortcut = new QShortcut(QKeySequence::New, &form);
    connect(shortcut, &QShortcut::activated, this, &NewWordKey::pressed);
    connect(&form, &TForm1::spinStopped, this, [this] {
        if (!waitingForStop)
            return;
        waitingForStop = false;
        // After the stop has been shown and announced.
        QTimer::singleShot(0, this, &NewWordKey::ask);
    });
}

void NewWordKey::pressed()
{
    if (form.spinning())
        waitingForStop = true;
    else
        ask();
}

void NewWordKey::ask()
{
    if (asking)
        return;
    // A box is open (the error of a spin that failed as it ended): the
    // dialog waits for it, so that boxes never stack.
    if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        connect(box, &QDialog::finished, this, &NewWordKey::ask,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    asking = true;
    // The stop's outcome is on the screen before the dialog opens over it.
    form.repaint();
    const std::optional<Puzzle> word = WordDialog::ask(&form);
    asking = false;
    // The dialog is modal: no spin starts while it is open.
    if (word)
        form.setWord(*word);
}
