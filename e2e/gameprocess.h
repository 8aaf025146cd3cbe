#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// One of the game's programs, started on a given X display from a folder of
// its own, stopped when the object goes.
class GameProcess {
public:
    enum Folder {
        ProgramFolder,   // the program's own folder, beside the generated pictures
        CopyOfPictures,  // a new folder holding a copy of the "baraban" folder
        EmptyFolder,     // a new folder with no pictures
    };

    GameProcess(const QString &program, const QString &displayName, Folder folder);
    // Starts the program in the given folder, as a menu entry's Path= does.
    GameProcess(const QString &program, const QString &displayName, const QString &workingFolder);
    ~GameProcess();

    bool isRunning() const { return process.state() == QProcess::Running; }

private:
    void start(const QString &program, const QString &displayName, const QString &workingFolder);

    QTemporaryDir home;
    QProcess process;
};
