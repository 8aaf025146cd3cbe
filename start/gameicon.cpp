/*
 * Gathers the icon from the files under :/icons and forms the desktop entry id from the edition's
 * number.
 */
#include "gameicon.h"

#include <QDir>

QIcon gameIcon()
{
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

QString desktopEntryId(int edition)
{
    if (edition == 0)
        return QStringLiteral(WHEELWORD_APP_ID);
    return QStringLiteral(WHEELWORD_APP_ID "%1").arg(edition);
}
