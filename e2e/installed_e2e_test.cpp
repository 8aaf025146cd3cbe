// The installed game as a desktop sees it: installed into a scratch folder
// (DESTDIR), each menu entry started the way a menu starts it.
#include "displayfixture.h"
#include "edition.h"
#include "failureguard.h"
#include "gameicon.h"
#include "gameprocess.h"
#include "gamescreen.h"
#include "picture.h"
#include "pictureloader.h"
#include "virtualdisplay.h"
#include "xscreen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString destdir = QStringLiteral(WHEELWORD_TEST_DESTDIR);

// The keys of a desktop entry's [Desktop Entry] group.
std::map<QString, QString> readDesktopEntry(int edition)
{
    QFile file(destdir + QStringLiteral(WHEELWORD_APPLICATIONS_DIR "/") + desktopEntryId(edition)
               + QStringLiteral(".desktop"));
    std::map<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(u'=') && !line.startsWith(u'#'))
            keys[line.section(u'=', 0, 0)] = line.section(u'=', 1);
    }
    return keys;
}

// The sector pictures installed in folder/baraban, as the game draws them.
std::vector<QImage> installedSectorPictures(const QString &folder)
{
    std::vector<QImage> pictures;
    const QDir baraban(folder + QStringLiteral("/baraban"));
    for (const QString &name : baraban.entryList({QStringLiteral("*.jpg")}, QDir::Files))
        pictures.push_back(GameScreen::drawn(*PictureLoader::loadFromFile(baraban.filePath(name).toStdString())));
    return pictures;
}

QString installedIcon(const QString &name, int size)
{
    return destdir + QStringLiteral(WHEELWORD_ICON_THEME_DIR "/%1x%1/apps/%2.png").arg(size).arg(name);
}

// wheelword (0), then the five words.
constexpr int editions[] = {0, 1, 2, 3, 4, 5};

class InstalledGameOnX : public DisplayFixture {};

} // namespace

// wheelword's entry says, in English and Russian, that the word is the host's.
TEST(InstalledMenuEntries, OwnWordEntryNamesItsProgram)
{
    auto entry = readDesktopEntry(0);
    ASSERT_FALSE(entry.empty()) << "no menu entry " << desktopEntryId(0).toStdString();
    EXPECT_EQ(entry[QStringLiteral("Name")], QStringLiteral("Wheelword: your own word"));
    EXPECT_EQ(entry[QStringLiteral("Name[ru]")], QStringLiteral("Барабан: своё слово"));
    EXPECT_TRUE(entry[QStringLiteral("Exec")].endsWith(QStringLiteral("/wheelword")));
    EXPECT_EQ(entry[QStringLiteral("StartupWMClass")], QStringLiteral("wheelword"));
}

// Every numbered menu entry names its game by number in English and
// Russian, and neither its name nor its comment gives the hidden word away.
TEST(InstalledMenuEntries, NameTheGameByNumberWithoutItsWord)
{
    for (int edition = 1; edition <= Edition::DesignedCount; ++edition) {
        SCOPED_TRACE("edition " + std::to_string(edition));
        const auto entry = readDesktopEntry(edition);
        ASSERT_FALSE(entry.empty()) << "no menu entry " << desktopEntryId(edition).toStdString();
        QString word;
        for (const std::string &letter : Edition::designed(edition).puzzle.letters)
            word += QString::fromStdString(letter);
        for (const char *key : {"Name", "Name[ru]", "Comment", "Comment[ru]"}) {
            const QString text = entry.count(QString::fromLatin1(key)) ? entry.at(QString::fromLatin1(key)) : QString();
            EXPECT_TRUE(text.contains(QString::number(edition))) << key << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << key << ": " << text.toStdString();
        }
    }
}

// The icon every entry names is installed in each size of the theme: a
// round wheel on a transparent square.
TEST(InstalledMenuEntries, IconIsInstalledInEverySize)
{
    for (int edition : editions) {
        const QString icon = readDesktopEntry(edition)[QStringLiteral("Icon")];
        ASSERT_FALSE(icon.isEmpty()) << "edition " << edition;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QImage image(installedIcon(icon, size));
            EXPECT_EQ(image.size(), QSize(size, size)) << icon.toStdString() << " at " << size;
            ASSERT_TRUE(image.hasAlphaChannel());
            EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }
}

// Started from its menu entry, in the entry's folder, each program opens on
// one of the installed sector pictures, and no error box comes up;
// wheelword once the host has given it a word.
TEST_F(InstalledGameOnX, EachMenuEntryOpensItsGameOnAnInstalledPicture)
{
    for (int edition : editions) {
        SCOPED_TRACE("edition " + std::to_string(edition));
        auto entry = readDesktopEntry(edition);
        const QString exec = entry[QStringLiteral("Exec")], path = entry[QStringLiteral("Path")];
        ASSERT_TRUE(QDir::isAbsolutePath(exec) && QDir::isAbsolutePath(path))
            << "Exec=" << exec.toStdString() << " Path=" << path.toStdString();
        const QString program = destdir + exec, folder = destdir + path;
        const std::vector<QImage> sectors = installedSectorPictures(folder);
        ASSERT_EQ(sectors.size(), 16u) << "pictures in " << folder.toStdString();

        GameProcess game(program, display->name(), folder);
        const QString boxTitle = FailureGuard::titleFromFileName(QFileInfo(program).fileName());
        if (edition == 0) {
            // The dialog that asks for the word bears the program's title too.
            ASSERT_TRUE(screen->waitForWindow(boxTitle, 20s).has_value()) << "no dialog for the word";
            for (unsigned long keysym : {XK_Cyrillic_ka, XK_Cyrillic_o, XK_Cyrillic_te, XK_Return})
                screen->pressKey(boxTitle, keysym);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->findWindow(boxTitle); }, 20000)) << "the word was not taken";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->findWindow(QStringLiteral("Form1")) || screen->findWindow(boxTitle); }, 20000));
        ASSERT_FALSE(screen->findWindow(boxTitle)) << "an error box came up";
        const auto client = screen->waitForWindow(QStringLiteral("Form1"), 20s);
        ASSERT_TRUE(client.has_value());
        GameScreen window(*screen, *client);
        ASSERT_TRUE(window.waitForFirstPaint(10s));

        // Where the dialog stood, the window is painted anew once the X
        // server has told it so: the picture is judged when it is whole.
        int matching = 0;
        QImage shown;
        (void)QTest::qWaitFor([&] {
            // Where it stands now: the window may move once its frame is known.
            const auto now = screen->findWindow(QStringLiteral("Form1"));
            if (!now)
                return false;
            shown = screen->grab(*now);
            matching = 0;
            for (const QImage &sector : sectors)
                matching += GameScreen::differingPixels(shown, sector) == 0;
            return matching == 1;
        }, 10000);
        if (matching != 1)
            shown.save(QDir::temp().filePath(QStringLiteral("installed-edition%1.png").arg(edition)));
        EXPECT_EQ(matching, 1) << "the window opens on one installed sector picture (the window as seen is in "
                               << QDir::tempPath().toStdString() << ")";
        EXPECT_FALSE(screen->findWindow(boxTitle)) << "an error box came up";
    }
}

// The window carries the installed icon, in each size the program gives.
TEST_F(InstalledGameOnX, WindowShowsTheInstalledIcon)
{
    auto entry = readDesktopEntry(1);
    GameProcess game(destdir + entry[QStringLiteral("Exec")], display->name(), destdir + entry[QStringLiteral("Path")]);
    ASSERT_TRUE(screen->waitForWindow(QStringLiteral("Form1"), 20s).has_value());

    const std::vector<QImage> icons = screen->windowIcons(QStringLiteral("Form1"));
    ASSERT_FALSE(icons.empty());
    for (const QImage &icon : icons) {
        SCOPED_TRACE(icon.width());
        ASSERT_EQ(icon.width(), icon.height());
        const QImage installed = QImage(installedIcon(entry[QStringLiteral("Icon")], icon.width()))
                                     .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(installed.size(), icon.size()) << "no installed icon of that size";
        EXPECT_EQ(icon, installed);
    }
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
