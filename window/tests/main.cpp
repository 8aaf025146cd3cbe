#include "windowfonts.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    substituteWindowFonts();
    // The window reads its pictures from "baraban" under the current folder.
    QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    return RUN_ALL_TESTS();
}
