/*
 * Runs one program as a child process on a given X display. The constructors differ in the working
 * folder, name, arguments and variables they hand over, and all end in start(), which builds the
 * environment and throws if the program does not come up. An object that was constructed therefore
 * had a program that started, and its destructor ends that program if it still runs.
 */
#include "gameprocess.h"

#include "childlifetime.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

GameProcess::GameProcess(const QString &program, const QString &displayName, Folder folder, const QString &startedAs)
{
    if (!home.isValid())
        throw std::runtime_error("cannot make a folder for the game");
    if (folder == CopyOfPictures) {
        // The copy is finished before start(), so the program finds its pictures at once.
        // QFile::copy makes no folders, hence the mkdir first.
        const QDir pictures(QFileInfo(program).absolutePath() + QStringLiteral("/baraban"));
        QDir(home.path()).mkdir(QStringLiteral("baraban"));
        for (const QString &name : pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            if (!QFile::copy(pictures.filePath(name), home.path() + QStringLiteral("/baraban/") + name))
                throw std::runtime_error("cannot copy the picture " + name.toStdString());
    }
    // CopyOfPictures and EmptyFolder both run in home; only the copying above tells them apart.
    start(program, displayName, folder == ProgramFolder ? QFileInfo(program).absolutePath() : home.path(), startedAs);
}

GameProcess::GameProcess(const QString &program, const QString &displayName, const QString &workingFolder)
{
    start(program, displayName, workingFolder);
}

GameProcess::GameProcess(const QString &program, const QStringList &arguments, const QString &displayName,
                         const QString &workingFolder, const QProcessEnvironment &variables)
{
    start(program, displayName, workingFolder, {}, arguments, variables);
}

void GameProcess::start(const QString &program, const QString &displayName, const QString &workingFolder,
                        const QString &startedAs, const QStringList &arguments, const QProcessEnvironment &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Merged last, so a caller's variable replaces one of the same name set above, DISPLAY
    // included.
    environment.insert(variables);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    endWithThisProcess(process);
    // After -c, bash takes startedAs as $0 and program as $1. Since exec replaces the shell, pid()
    // and the exit status are the program's own.
    if (startedAs.isEmpty())
        process.start(program, arguments);
    else  // the shell's exec gives the program the name it is started by
        process.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" \"$1\""), startedAs, program});
    if (!process.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
}

GameProcess::~GameProcess()
{
    // Asks first and kills after 5 s. The last wait lets a killed program be collected before the
    // QProcess member is destroyed.
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds timeout)
{
    // The exit status is tested because exitCode() means nothing after a crash.
    if (!process.waitForFinished(int(timeout.count())) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.exitCode();
}
