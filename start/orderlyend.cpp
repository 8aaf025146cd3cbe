#include "orderlyend.h"

#include "platformchoice.h"
#include "startfailure.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLoggingCategory>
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
std::mutex heldBackLock;
struct HeldBackLine {
    QString message;    // as Qt said it
    QString formatted;  // as it is printed
};
QList<HeldBackLine> heldBack;
QList<StartFailure::Line> startLines;
QtMessageHandler passOn = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
// The library loader's category, asked for its debug lines while the
// platform starts: they name the library a platform plugin lacks.
const char *const libraryCategory = "qt.core.library";
std::atomic<bool> libraryLinesAskedFor = false;
// With QT_DEBUG_PLUGINS set, whoever runs the game wants Qt's own account
// of the start: nothing is held back.
bool passThrough = false;

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The Wayland display a client connects to, as libwayland picks it.
QString waylandDisplay()
{
    const QString display = environment("WAYLAND_DISPLAY");
    return display.isEmpty() ? QStringLiteral("wayland-0") : display;
}

QString oneLine(QString text)
{
    text = text.simplified();
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

void filterCategory(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    if (!platformStarted && !passThrough && qstrcmp(category->categoryName(), libraryCategory) == 0) {
        libraryLinesAskedFor = category->isDebugEnabled();
        category->setEnabled(QtDebugMsg, true);
    }
}

bool worthShowing(const QMessageLogContext &context, const QString &message)
{
    if (libraryLinesAskedFor || qstrcmp(context.category, libraryCategory) != 0)
        return true;
    return message.contains(QStringLiteral("cannot load"));
}

// The platform did not start. A start that failed only for want of a
// display gets the one sentence; any other reason Qt gave is printed first,
// and the sentence says what failed.
[[noreturn]] void endTheStart(const QString &fatalLine)
{
    QList<HeldBackLine> lines;
    QList<StartFailure::Line> said;
    {
        const std::lock_guard lock(heldBackLock);
        lines.swap(heldBack);
        said = startLines;
    }
    const StartFailure failure(said);
    if (failure.onlyForWantOfADisplay())
        OrderlyEnd::stop(OrderlyEnd::noDisplaySentence());
    if (!passThrough) {
        for (const HeldBackLine &line : lines)
            std::fprintf(stderr, "%s\n", qPrintable(line.formatted));
        std::fprintf(stderr, "%s\n", qPrintable(fatalLine));
    }
    OrderlyEnd::stop(failure.sentence());
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's xcb platform says this when the X server goes away, then exits
    // from wherever it stands, which can tear the program down in disorder.
    // Its Wayland platform does the same when the compositor goes.
    if (message.startsWith(QStringLiteral("The X11 connection broke"))
        || message.startsWith(QStringLiteral("The Wayland connection broke")))
        OrderlyEnd::stop(OrderlyEnd::lostDisplaySentence());
    if (!platformStarted) {
        std::unique_lock lock(heldBackLock);
        if (!platformStarted) {
            startLines.append({QString::fromLatin1(context.category), message});
            if (type != QtFatalMsg) {
                if (passThrough)
                    passOn(type, context, message);
                else if (worthShowing(context, message))
                    heldBack.append({message, qFormatLogMessage(type, context, message)});
                return;
            }
            lock.unlock();
            const QString fatalLine = qFormatLogMessage(type, context, message);
            if (passThrough)
                std::fprintf(stderr, "%s\n", qPrintable(fatalLine));
            endTheStart(fatalLine);
        }
    }
    if (type == QtFatalMsg)
        OrderlyEnd::stop(QStringLiteral("the game ends on a fatal error: ") + oneLine(message));
    passOn(type, context, message);
}

[[noreturn]] void handleTerminate()
{
    QString what = QStringLiteral("an unknown failure");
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
    QByteArray path = length > 0 && size_t(length) < sizeof running ? QByteArray(running, length) : QByteArray();
    if (path.isEmpty() && argc > 0 && argv[0])
        path = argv[0];
    if (!path.isEmpty())
        programName = path.mid(path.lastIndexOf('/') + 1);
    passThrough = qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS");
    passOn = qInstallMessageHandler(handleMessage);
    previousFilter = QLoggingCategory::installFilter(filterCategory);
    std::set_terminate(handleTerminate);
}

void OrderlyEnd::started()
{
    QList<HeldBackLine> lines;
    {
        const std::lock_guard lock(heldBackLock);
        platformStarted = true;
        lines.swap(heldBack);
        startLines.clear();
    }
    // The library loader's debug lines go back to what was asked for.
    QLoggingCategory::installFilter(previousFilter);
    // On a Wayland session without XWayland the game's own first try, X11,
    // fails as it should: what X11 said of it is no news to anyone.
    const bool xcbTriedFirst = environment("QT_QPA_PLATFORM") == QLatin1String(PlatformChoice::onWayland)
        && QGuiApplication::platformName() != QStringLiteral("xcb");
    for (const HeldBackLine &line : lines) {
        const bool ofXcbsTry = line.message.startsWith(QStringLiteral("could not connect to display"))
            || line.message.contains(QStringLiteral("Qt platform plugin \"xcb\""));
        if (!(xcbTriedFirst && ofXcbsTry))
            std::fprintf(stderr, "%s\n", qPrintable(line.formatted));
    }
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
    const QString display = environment("DISPLAY");
    if (environment("QT_QPA_PLATFORM") == QLatin1String(PlatformChoice::onWayland)) {
        const QString x = display.isEmpty() ? QStringLiteral("there is no X display (DISPLAY is not set)")
                                            : QStringLiteral("the X display \"%1\" cannot be reached").arg(display);
        return QStringLiteral("cannot open its window: %1, nor can the Wayland display \"%2\"")
            .arg(x, waylandDisplay());
    }
    const QString platform = environment("QT_QPA_PLATFORM").section(u':', 0, 0);
    if (!platform.isEmpty() && platform != QStringLiteral("xcb"))
        return QStringLiteral("cannot open its window, as the Qt platform \"%1\" does not start").arg(platform);
    if (display.isEmpty())
        return QStringLiteral("there is no display to open its window on (DISPLAY is not set)");
    return QStringLiteral("cannot open its window, as the display \"%1\" cannot be reached").arg(display);
}

QString OrderlyEnd::lostDisplaySentence()
{
    const QString display =
        QGuiApplication::platformName() == QStringLiteral("wayland") ? waylandDisplay() : environment("DISPLAY");
    return display.isEmpty() ? QStringLiteral("the connection to the display was lost, so the game ends")
                             : QStringLiteral("the connection to the display \"%1\" was lost, so the game ends").arg(display);
}
