/*
 * Runs one named test again in a child process as the user nobody, from a temporary copy of the
 * test binary, and hands back its exit code with its output, or -1 when no normal exit was
 * reached.
 */
#include "unprivilegedrun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

UnprivilegedRun UnprivilegedRun::of(const QString &testName)
{
    // A copy in a folder anyone may enter, wherever the build lives.
    QTemporaryDir folder(QStringLiteral("/tmp/pictures_tests-XXXXXX"));
    const QString copy = folder.filePath(QStringLiteral("pictures_tests"));
    // QTemporaryDir lets in only its owner, so both the folder and the copy need read and execute
    // for others; writing stays with the owner.
    const auto anyoneRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (!folder.isValid() || !QFile::setPermissions(folder.path(), anyoneRuns)
        || !QFile::copy(QCoreApplication::applicationFilePath(), copy) || !QFile::setPermissions(copy, anyoneRuns))
        return {-1, QStringLiteral("cannot copy the test binary")};

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    // An inherited HOME may be closed to nobody; this one can be read but not written.
    environment.insert(QStringLiteral("HOME"), folder.path());
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                          QStringLiteral("--clear-groups"), copy,
                                          QStringLiteral("--gtest_filter=") + testName});
    // A crash or 60 seconds without finishing gives -1. On return `run` is destroyed before
    // `folder`, killing a child still running before its binary is removed.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromLocal8Bit(run.readAll()) + run.errorString()};
    return {run.exitCode(), QString::fromLocal8Bit(run.readAll())};
}
