#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

// One of the game's programs, started on a given X display from a folder of
// its own, stopped when the object goes.
class GameProcess {
public:
    enum Folder {
        ProgramFolder,   // the program's own folder, beside the generated pictures
        CopyOfPictures,  // a new folder holding a copy of the "baraban" folder
        EmptyFolder,     // a new folder with no pictures
    };

    // startedAs is the name the program is started by (its argv[0]); empty
    // starts it by its path.
    GameProcess(const QString &program, const QString &displayName, Folder folder, const QString &startedAs = {});
    // Starts the program in the given folder, as a menu entry's Path= does.
    GameProcess(const QString &program, const QString &displayName, const QString &workingFolder);
    // Any program with these arguments, in the given folder, with these
    // variables set in its environment on top of this process's.
    GameProcess(const QString &program, const QStringList &arguments, const QString &displayName,
                const QString &workingFolder, const QProcessEnvironment &variables);
    ~GameProcess();

    bool isRunning() const { return process.state() == QProcess::Running; }
    qint64 pid() const { return process.processId(); }
    // Waits for the program to end by itself: its exit status, or nothing
    // while it runs on or when a signal ended it.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

private:
    void start(const QString &program, const QString &displayName, const QString &workingFolder,
               const QString &startedAs = {}, const QStringList &arguments = {},
               const QProcessEnvironment &variables = {});

    QTemporaryDir home;
    QProcess process;
};
