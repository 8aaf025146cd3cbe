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
    const QStringList arguments = QCoreApplication::arguments();
    return titleFromFileName(arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName());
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
