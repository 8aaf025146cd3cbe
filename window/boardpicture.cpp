/*
 * Hands the JPEG bytes built into the program to a JpegPicture, or throws PictureError when they
 * cannot be opened.
 */
#include "boardpicture.h"

#include "jpegpicture.h"
#include "pictureerror.h"

#include <QFile>

std::unique_ptr<Picture> loadBoardPicture()
{
    QFile file(QStringLiteral(":/board.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError("The built-in board picture is missing from the program");
    return std::make_unique<JpegPicture>(file.readAll());
}
