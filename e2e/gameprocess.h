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
    ~GameProcess();

    bool isRunning() const { return process.state() == QProcess::Running; }

private:
    QTemporaryDir home;
    QProcess process;
};
