// Paints the board picture and the sixteen sector pictures of the wheel, or
// the game's icon in the given sizes, as <size>.png.
//   wheelword_painter <board.jpg> <sector folder> [<png folder>]
//   wheelword_painter --icons <icon folder> <size>...
// The optional third folder receives PNG copies for looking at.

#include "jpegwriter.h"
#include "wheelorder.h"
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

int paintIcons(const QStringList &arguments)
{
    const QDir folder(arguments.at(2));
    QDir().mkpath(folder.absolutePath());
    const WheelPainter painter;
    for (const QString &argument : arguments.mid(3)) {
        bool isNumber = false;
        const int size = argument.toInt(&isNumber);
        if (!isNumber || size < 1) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(argument));
            return 2;
        }
        const QString path = folder.filePath(argument + ".png");
        if (!painter.paintIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A build tool: it never shows a window, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool icons = arguments.size() > 3 && arguments.at(1) == QLatin1String("--icons");
    if (!icons && (arguments.size() < 3 || arguments.size() > 4)) {
        std::fprintf(stderr, "usage: wheelword_painter <board.jpg> <sector folder> [<png folder>]\n"
                             "       wheelword_painter --icons <icon folder> <size>...\n");
        return 2;
    }
    if (icons)  // the icon has no lettering
        return paintIcons(arguments);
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
        const std::string_view file = wheelOrder[position].fileName();
        const QString path = sectorFolder.filePath(QString::fromUtf8(file.data(), qsizetype(file.size())));
        if (!save(painter.paintSector(position), path, pngFolder))
            return 1;
    }
    return 0;
}
