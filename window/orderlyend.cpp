/*
 * Gives the program one way out on failure: a single sentence on stderr under its own name, then
 * exit code 1. The constructor routes Qt messages and std::terminate here. Until started() is
 * called, messages are held back, since a fatal one is then reported as a display that cannot be
 * opened; afterwards they go to the previous handler. If stop() comes first, what was held back is
 * never printed.
 */
#include "orderlyend.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <unistd.h>

namespace {

QByteArray programName = "wheelword";
std::atomic<bool> platformStarted = false;
// Guards heldBack, and makes the switch of platformStarted and the emptying of the list one step.
std::mutex heldBackLock;
QStringList heldBack;
QtMessageHandler passOn = nullptr;

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString oneLine(QString text)
{
    // Line breaks become single spaces and closing full stops go, as stop() adds its own: "No
    // plugin.\n" gives "No plugin".
    text = text.simplified();
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's xcb platform says this when the X server goes away, then exits
    // from wherever it stands, which can tear the program down in disorder.
    if (message.startsWith(QStringLiteral("The X11 connection broke")))
        OrderlyEnd::stop(OrderlyEnd::lostDisplaySentence());
    if (type == QtFatalMsg) {
        if (!platformStarted)
            OrderlyEnd::stop(OrderlyEnd::noDisplaySentence());
        OrderlyEnd::stop(QStringLiteral("the game ends on a fatal error: ") + oneLine(message));
    }
    if (!platformStarted) {
        const std::lock_guard lock(heldBackLock);
        // Checked again under the lock: started() may have emptied the list meanwhile, and a
        // message added now would never be printed.
        if (!platformStarted) {
            heldBack.append(qFormatLogMessage(type, context, message));
            return;
        }
    }
    passOn(type, context, message);
}

[[noreturn]] void handleTerminate()
{
    QString what = QStringLiteral("an unknown failure");
    // Null when terminate was called with no exception in flight; the unknown failure then stands,
    // as it does for types outside std::exception.
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            what = oneLine(QString::fromUtf8(e.what()));
        } catch (...) {
        }
    }
    OrderlyEnd::stop(QStringLiteral("the game ends on a failure it could not handle: ") + what);
}

} // namespace

OrderlyEnd::OrderlyEnd(int argc, char **argv)
{
    // Named after the file that runs, as the error box is, whatever name it
    // was started by; argv[0] only where the system cannot tell.
    char running[4096];
    const ssize_t length = ::readlink("/proc/self/exe", running, sizeof running);
    // readlink adds no terminating zero and cuts a long path silently, so a full buffer counts as
    // a failure.
    QByteArray path = length > 0 && size_t(length) < sizeof running ? QByteArray(running, length) : QByteArray();
    if (path.isEmpty() && argc > 0 && argv[0])
        path = argv[0];
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
    if (!path.isEmpty())
        programName = path.mid(path.lastIndexOf('/') + 1);
    passOn = qInstallMessageHandler(handleMessage);
    std::set_terminate(handleTerminate);
}

void OrderlyEnd::started()
{
    QStringList messages;
    {
        const std::lock_guard lock(heldBackLock);
        platformStarted = true;
        messages.swap(heldBack);
    }
    // Already formatted, so printed directly and outside the lock.
    for (const QString &message : messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void OrderlyEnd::stop(const QString &sentence)
{
    std::fprintf(stderr, "%s: %s.\n", programName.constData(), qPrintable(sentence));
    std::fflush(stderr);
    // At once: static objects are not torn down under a running window.
    std::_Exit(1);
}

QString OrderlyEnd::noDisplaySentence()
{
    // Plugin options after the colon are dropped: "xcb:option" counts as "xcb".
    const QString platform = environment("QT_QPA_PLATFORM").section(u':', 0, 0);
    const QString display = environment("DISPLAY");
    if (!platform.isEmpty() && platform != QStringLiteral("xcb"))
        return QStringLiteral("cannot open its window, as the Qt platform \"%1\" does not start").arg(platform);
    if (display.isEmpty())
        return QStringLiteral("there is no display to open its window on (DISPLAY is not set)");
    return QStringLiteral("cannot open its window, as the display \"%1\" cannot be reached").arg(display);
}

QString OrderlyEnd::lostDisplaySentence()
{
    const QString display = environment("DISPLAY");
    return display.isEmpty() ? QStringLiteral("the connection to the display was lost, so the game ends")
                             : QStringLiteral("the connection to the display \"%1\" was lost, so the game ends").arg(display);
}
