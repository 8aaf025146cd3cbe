#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

// Watches for the game's modal error box, notes what it says and closes it
// with its OK button, as a player would.
class ErrorBoxCatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        bool onlyOk;
        Qt::TextFormat format;
    };

    ErrorBoxCatcher()
    {
        connect(&poll, &QTimer::timeout, this, [this] { closeOpenBox(); });
        poll.start(5);
    }

    std::vector<Box> boxes;
    // Runs while a box is open, before it is closed.
    std::function<void(const Box &)> whileOpen;

private:
    void closeOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons() == QMessageBox::Ok,
                         box->textFormat()});
        if (whileOpen)
            whileOpen(boxes.back());
        box->button(QMessageBox::Ok)->click();
    }

    QTimer poll;
};
