#include "failureguard.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <deque>
#include <exception>
#include <memory>

void FailureGuard::run(const std::function<void()> &handler, const std::function<void()> &onFailure)
{
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown failure");
    }
    if (onFailure)
        onFailure();
    showError(message);
}

void FailureGuard::showError(const QString &message)
{
    static std::deque<QString> waiting;
    static bool boxOpen = false;

    waiting.push_back(message);
    if (boxOpen)
        return;
    boxOpen = true;
    while (!waiting.empty()) {
        QWidget *owner = boxOwner && boxOwner->isVisible() ? boxOwner.data() : nullptr;
        // A box made per failure costs more than its own memory: Qt 6.8's
        // style hands each new box a new critical icon, and each one's
        // scaled pixmap stays in QPixmapCache, about 11 KiB a box. So the
        // box over the window is made once and shown again.
        std::unique_ptr<QMessageBox> ownBox;
        QMessageBox *box = nullptr;
        if (owner) {
            if (!ownersBox || ownersBox->parentWidget() != owner) {
                delete ownersBox.data();
                ownersBox = makeBox(owner);
            }
            box = ownersBox;
        } else {
            ownBox.reset(makeBox(nullptr));
            box = ownBox.get();
        }
        box->setText(withFinalFullStop(waiting.front()));
        waiting.pop_front();
        box->exec();
    }
    boxOpen = false;
}

QMessageBox *FailureGuard::makeBox(QWidget *owner)
{
    auto *box = new QMessageBox(QMessageBox::Critical, title(), QString(), QMessageBox::Ok, owner);
    // A message is shown as it reads, even where a path holds <b> or &lt;.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void FailureGuard::setBoxOwner(QWidget *owner)
{
    boxOwner = owner;
}

QString FailureGuard::title()
{
    // The file that runs, whatever name it was started by (a link, exec -a).
    return titleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString FailureGuard::titleFromFileName(const QString &fileName)
{
    const QString name = fileName.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString FailureGuard::withFinalFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
