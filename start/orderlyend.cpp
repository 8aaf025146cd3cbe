#include "orderlyend.h"

#include "platformchoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <dlfcn.h>
#include <unistd.h>

namespace {

QByteArray programName = "wheelword";
std::atomic<bool> platformStarted = false;
QtMessageHandler passOn = nullptr;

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

// A message as one clause of the sentence.
QString oneLine(QString text)
{
    text = text.simplified();
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The file of Qt's platform plugin for a key, where Qt's loader looks for it.
QString platformPluginFile(const QString &key)
{
    QStringList folders{environment("QT_QPA_PLATFORM_PLUGIN_PATH")};
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            const QPluginLoader plugin(file.absoluteFilePath());
            const QJsonArray keys = plugin.metaData().value(QStringLiteral("MetaData"))[QStringLiteral("Keys")].toArray();
            for (const QJsonValue &k : keys)
                if (k.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return file.absoluteFilePath();
        }
    }
    return {};
}

// Qt's platform did not start: the first plugin asked for that cannot be
// found or loaded is named, with the system's reason; if each one loads,
// the display was out of reach.
QString failedStartSentence()
{
    const QString asked = environment("QT_QPA_PLATFORM");
    for (const QString &platform : (asked.isEmpty() ? QStringLiteral("xcb") : asked).split(u';')) {
        const QString key = platform.section(u':', 0, 0);
        const QString file = platformPluginFile(key);
        if (file.isEmpty())
            return QStringLiteral("cannot open its window, as Qt's platform plugin \"%1\" cannot be found").arg(key);
        if (void *library = ::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL))
            ::dlclose(library);
        else
            return QStringLiteral("cannot open its window, as Qt's platform plugin \"%1\" cannot be loaded: %2")
                .arg(key, oneLine(QString::fromLocal8Bit(::dlerror())));
    }
    return OrderlyEnd::noDisplaySentence();
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's xcb platform says this when the X server goes away, then exits
    // from wherever it stands, which can tear the program down in disorder.
    // Its Wayland platform does the same when the compositor goes.
    if (message.startsWith(QStringLiteral("The X11 connection broke"))
        || message.startsWith(QStringLiteral("The Wayland connection broke")))
        OrderlyEnd::stop(OrderlyEnd::lostDisplaySentence());
    if (type != QtFatalMsg) {
        passOn(type, context, message);
        return;
    }
    if (platformStarted)
        OrderlyEnd::stop(QStringLiteral("the game ends on a fatal error: ") + oneLine(message));
    // Qt's own account of the failed start, then what failed.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    OrderlyEnd::stop(failedStartSentence());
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
    passOn = qInstallMessageHandler(handleMessage);
    std::set_terminate(handleTerminate);
}

void OrderlyEnd::started()
{
    platformStarted = true;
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
