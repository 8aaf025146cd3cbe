#include "failureguard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <deque>
#include <exception>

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
        QMessageBox box(QMessageBox::Critical, title(), withFinalFullStop(waiting.front()), QMessageBox::Ok, owner);
        // A message is shown as it reads, even where a path holds <b> or &lt;.
        box.setTextFormat(Qt::PlainText);
        waiting.pop_front();
        box.exec();
    }
    boxOpen = false;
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
