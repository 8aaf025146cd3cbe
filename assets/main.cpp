// Paints the board picture and the sixteen sector pictures of the wheel.
//   wheelword_painter <board.jpg> <sector folder> [<png folder>]
// The optional third folder receives PNG copies for looking at.

#include "jpegwriter.h"
#include "wheelface.h"
#include "wheelpainter.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool save(const QImage &image, const QString &jpegPath, const QString &pngFolder)
{
    if (!JpegWriter::write(image, jpegPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(jpegPath));
        return false;
    }
    if (!pngFolder.isEmpty())
        image.save(QDir(pngFolder).filePath(QFileInfo(jpegPath).completeBaseName() + ".png"));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // A build tool: it never shows a window, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3 || arguments.size() > 4) {
        std::fprintf(stderr, "usage: wheelword_painter <board.jpg> <sector folder> [<png folder>]\n");
        return 2;
    }
    // Another font would give other pictures on another machine.
    const QString family = QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family();
    if (family != QLatin1String("Liberation Sans")) {
        std::fprintf(stderr, "font Liberation Sans is missing (got %s)\n", qPrintable(family));
        return 1;
    }

    const QString boardPath = arguments.at(1);
    const QDir sectorFolder(arguments.at(2));
    const QString pngFolder = arguments.size() == 4 ? arguments.at(3) : QString();
    QDir().mkpath(QFileInfo(boardPath).absolutePath());
    QDir().mkpath(sectorFolder.absolutePath());
    if (!pngFolder.isEmpty())
        QDir().mkpath(pngFolder);

    const WheelPainter painter;
    if (!save(painter.paintBoard(), boardPath, pngFolder))
        return 1;
    for (int position = 0; position < WheelPainter::SectorCount; ++position) {
        const QString name = QString::fromLatin1(wheelFaces[position].fileName) + ".jpg";
        if (!save(painter.paintSector(position), sectorFolder.filePath(name), pngFolder))
            return 1;
    }
    return 0;
}
