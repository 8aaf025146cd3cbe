// End to end, on Xvfb: faults that strike a running program, and an orderly
// end without a display.
//
// Faults in mid-spin: the "baraban" folder renamed away, or every sector file
// replaced by a FIFO, truncated, or turned to garbage, while the wheel turns,
// so the very next step meets the fault. Each gives exactly one error box
// (a top-level window titled with the program's title), the spin stops, and
// the program goes on. A step whose picture cannot be loaded leaves the
// status line hidden (its message over the previous sector would read as the
// outcome); a picture found damaged at its first paint is on show, and so is
// its step's message.
//
// With no window manager, the spin button answers the first click after each
// box.
//
// Without a display, with a display that cannot be reached, or when the
// display goes away under a running program, the program prints one sentence
// to standard error and exits with status 1, never on a signal. A start that
// fails for a reason of Qt's own keeps Qt's lines before the sentence, which
// names the plugin and the library it lacks.
#include "displayfixture.h"
#include "gamescreen.h"
#include "picture.h"
#include "pictureloader.h"
#include "virtualdisplay.h"
#include "wheelorder.h"
#include "xscreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// The error box's title: the program's title, as the other end-to-end test
// looks for it.
const QString boxTitle = QStringLiteral("wheelword1");

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

// One program started in a folder of its own, holding a copy of the
// pictures, with its standard error kept for the test.
class LaunchedGame {
public:
    // displayName empty: started with no DISPLAY at all. extra: variables
    // set over the test's own environment.
    LaunchedGame(const QString &programPath, const QString &displayName, bool withPictures = true,
                 const QProcessEnvironment &extra = {})
    {
        if (!home.isValid() || !runtime.isValid())
            throw std::runtime_error("cannot make a folder for the game");
        if (withPictures) {
            const QDir pictures(QStringLiteral(WHEELWORD_PROGRAM_DIR "/baraban"));
            QDir(home.path()).mkdir(QStringLiteral("baraban"));
            for (const QString &name : pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files))
                if (!QFile::copy(pictures.filePath(name), pictureFolder() + u'/' + name))
                    throw std::runtime_error("cannot copy the picture " + name.toStdString());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!displayName.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A private runtime folder, as a desktop session gives, so Qt has
        // nothing to say about it on standard error.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(extra);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(programPath, {});
        if (!process.waitForStarted(10000))
            throw std::runtime_error("cannot start " + programPath.toStdString());
    }
    ~LaunchedGame()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    QString folder() const { return home.path(); }
    QString pictureFolder() const { return home.path() + QStringLiteral("/baraban"); }
    QStringList pictureFiles() const
    {
        QStringList files;
        for (const QString &name : QDir(pictureFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files))
            files << pictureFolder() + u'/' + name;
        return files;
    }
    bool isRunning() const { return process.state() == QProcess::Running; }

    // Waits for the program to end; false if it is still running then.
    bool waitForEnd(std::chrono::milliseconds timeout)
    {
        return process.state() == QProcess::NotRunning || process.waitForFinished(int(timeout.count()));
    }
    bool endedNormally() const { return process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return process.exitCode(); }
    QString standardError() { return QString::fromLocal8Bit(process.readAllStandardError()); }

private:
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess process;
};

bool statusShown(GameScreen &window)
{
    return GameScreen::redPixels(window.statusArea()) > 300;
}

std::vector<QByteArray> contentsOf(const QStringList &files)
{
    std::vector<QByteArray> contents;
    for (const QString &file : files) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        contents.push_back(f.readAll());
    }
    return contents;
}

void writeFile(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(content), content.size());
}

// Puts back what contentsOf() read.
void writeFiles(const QStringList &files, const std::vector<QByteArray> &contents)
{
    for (size_t i = 0; i < contents.size(); ++i)
        writeFile(files[qsizetype(i)], contents[i]);
}

class FaultsOnX : public DisplayFixture {
protected:
    // Starts edition 1 and waits for its first paint.
    void start()
    {
        game = std::make_unique<LaunchedGame>(program(1), display->name());
        const auto client = screen->waitForWindow(QStringLiteral("Form1"), 20s);
        ASSERT_TRUE(client.has_value());
        window = std::make_unique<GameScreen>(*screen, *client);
        ASSERT_TRUE(window->waitForFirstPaint(10s));
    }

    // Spins until the wheel is seen turning, then brings on the fault, so
    // that one of the next steps meets it. A spin may end before the fault
    // is in place (it cannot be made to stop late): then the fault is
    // undone and the wheel spun again. True once a box is on show.
    bool faultInMidSpin(const std::function<void()> &fault, const std::function<void()> &undo)
    {
        for (int attempt = 0; attempt < 12; ++attempt) {
            window->clickSpinButton();
            if (!QTest::qWaitFor([&] { return !statusShown(*window); }, 3000)) {
                window->waitForStill(30s); // a one-step spin shows no turning
                continue;
            }
            fault();
            if (screen->waitForWindow(boxTitle, 10s))
                return true;
            // The spin had ended just before the fault came.
            undo();
            if (!window->waitForStill(30s).settled)
                return false;
        }
        return false;
    }

    // The one box: closed with Enter as a player would; no second one
    // follows, the spin has stopped with the status line on show or hidden
    // as given, and the program still answers a click on a cell.
    enum class StatusLine { Hidden, OnShow };
    void expectOneBoxThenAStoppedSpin(StatusLine status)
    {
        ASSERT_TRUE(screen->findWindow(boxTitle).has_value());
        screen->pressKey(boxTitle, XK_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->findWindow(boxTitle).has_value(); }, 10000));
        // A second failure would have queued behind the first box and open now.
        EXPECT_FALSE(screen->waitForWindow(boxTitle, 1500ms).has_value()) << "a second error box";
        if (status == StatusLine::OnShow) {
            const GameScreen::Rest rest = window->waitForStill(10s);
            EXPECT_TRUE(rest.settled) << "the spin goes on after its failure";
            EXPECT_TRUE(statusShown(*window));
        } else {
            // The slowest spin steps every 250 ms: a second without a change
            // is a stopped wheel.
            const QImage stopped = window->window();
            EXPECT_FALSE(QTest::qWaitFor([&] { return window->window() != stopped; }, 1000)) << "the spin goes on after its failure";
            EXPECT_FALSE(statusShown(*window)) << "the status line claims an outcome";
        }

        const QImage covered = window->cell(1);
        window->clickCell(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->cell(1) != covered; }, 10000)) << "the program does not answer";
        EXPECT_TRUE(game->isRunning());
    }

    // Every sector file replaced in place by what make() leaves at its path.
    void replaceEverySectorFile(const std::function<void(const QString &)> &make)
    {
        for (const QString &file : game->pictureFiles())
            make(file);
    }

    std::unique_ptr<LaunchedGame> game;
    std::unique_ptr<GameScreen> window;
};

} // namespace

// The picture folder renamed away in mid-spin: one box, the spin stops there
// with the status line hidden; once the folder is back, the next spin runs to its end on a sector picture.
TEST_F(FaultsOnX, PictureFolderRenamedAwayInMidSpin)
{
    start();
    const QString away = game->folder() + QStringLiteral("/baraban.away");
    ASSERT_TRUE(faultInMidSpin([&] { ASSERT_TRUE(QDir().rename(game->pictureFolder(), away)); },
                               [&] { ASSERT_TRUE(QDir().rename(away, game->pictureFolder())); }));
    expectOneBoxThenAStoppedSpin(StatusLine::Hidden);

    ASSERT_TRUE(QDir().rename(away, game->pictureFolder()));
    window->clickSpinButton();
    const GameScreen::Rest rest = window->waitForRest(30s);
    EXPECT_TRUE(rest.settled);
    EXPECT_FALSE(screen->findWindow(boxTitle).has_value()) << "a box after the folder came back";
    const QImage shown = window->window();
    int matching = 0;
    for (const WheelSector &sector : wheelOrder) {
        auto picture = PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(sector.picture));
        matching += GameScreen::differingPixels(shown, GameScreen::drawn(*picture)) == 0;
    }
    EXPECT_EQ(matching, 1) << "the wheel rests on one sector picture";
}

// With no window manager, as a kiosk runs the game: a spin whose pictures
// are gone shows its box; once the box is closed with Return and the
// pictures are back, the next click on the spin button spins, after every
// box of the run.
TEST_F(FaultsOnX, NextClickSpinsAfterEachBox)
{
    start();
    const QString away = game->folder() + QStringLiteral("/baraban.away");
    for (int box = 1; box <= 6; ++box) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(QDir().rename(game->pictureFolder(), away));
        window->clickSpinButton();
        ASSERT_TRUE(screen->waitForWindow(boxTitle, 10s).has_value()) << "no box for the missing pictures";
        screen->pressKey(boxTitle, XK_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->findWindow(boxTitle).has_value(); }, 10000));
        ASSERT_TRUE(QDir().rename(away, game->pictureFolder()));

        // The failed step left the status line hidden: it shows again only
        // at the end of a spin.
        window->clickSpinButton();
        ASSERT_TRUE(window->waitForRest(30s).settled) << "the click after the box did not spin";
        ASSERT_FALSE(screen->findWindow(boxTitle).has_value()) << "a box after the pictures came back";
    }
}

// Every sector file replaced by a FIFO in mid-spin: one box, no hang on the
// FIFO that nobody writes.
TEST_F(FaultsOnX, SectorFilesReplacedByFifosInMidSpin)
{
    start();
    const QStringList files = game->pictureFiles();
    ASSERT_EQ(files.size(), 16);
    const QString kept = game->folder() + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkdir(kept));
    ASSERT_TRUE(faultInMidSpin(
        [&] {
            for (const QString &file : files) {
                ASSERT_TRUE(QFile::rename(file, kept + u'/' + QFileInfo(file).fileName()));
                ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
            }
        },
        [&] {
            for (const QString &file : files) {
                QFile::remove(file);
                ASSERT_TRUE(QFile::rename(kept + u'/' + QFileInfo(file).fileName(), file));
            }
        }));
    expectOneBoxThenAStoppedSpin(StatusLine::Hidden);
}

// Every sector file truncated to half its length in mid-spin: the picture
// draws what it holds, and its first paint reports the early end in one box.
TEST_F(FaultsOnX, SectorFilesTruncatedInMidSpin)
{
    start();
    const QStringList files = game->pictureFiles();
    ASSERT_EQ(files.size(), 16);
    const std::vector<QByteArray> originals = contentsOf(files);
    ASSERT_TRUE(faultInMidSpin(
        [&] {
            for (const QString &file : files)
                ASSERT_TRUE(QFile::resize(file, QFileInfo(file).size() / 2));
        },
        [&] { writeFiles(files, originals); }));
    expectOneBoxThenAStoppedSpin(StatusLine::OnShow);
}

// Every sector file overwritten with garbage in mid-spin: the header is
// refused at load, in one box.
TEST_F(FaultsOnX, SectorFilesTurnedToGarbageInMidSpin)
{
    start();
    const QStringList files = game->pictureFiles();
    ASSERT_EQ(files.size(), 16);
    const std::vector<QByteArray> originals = contentsOf(files);
    QRandomGenerator noise(9);
    ASSERT_TRUE(faultInMidSpin(
        [&] {
            for (const QString &file : files) {
                QByteArray garbage(8192, Qt::Uninitialized);
                for (char &c : garbage)
                    c = char(noise.bounded(256));
                writeFile(file, garbage);
            }
        },
        [&] { writeFiles(files, originals); }));
    expectOneBoxThenAStoppedSpin(StatusLine::Hidden);
}

namespace {

// Standard error ends with one line of the program's own: "<program>:
// <sentence>.". Before it may stand only what Qt's X platform said while the
// connection was going (with lostConnection), or nothing.
void expectOneSentence(const QString &standardError, const QString &programName, const QString &mentions,
                       bool lostConnection = false)
{
    QStringList lines = standardError.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << "nothing on standard error";
    const QString sentence = lines.takeLast();
    EXPECT_TRUE(sentence.startsWith(programName + QStringLiteral(": "))) << sentence.toStdString();
    EXPECT_TRUE(sentence.endsWith(u'.')) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(mentions)) << sentence.toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(lostConnection && line.startsWith(QStringLiteral("qt.qpa.xcb: ")))
            << "standard error: " << standardError.toStdString();
}

// A display number that no X server holds on this machine.
QString unusedDisplay()
{
    for (int n = 170; n < 400; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QStringLiteral(":399");
}

} // namespace

// Started with no display, each program says so and exits with status 1.
TEST(WithoutADisplay, EachProgramSaysSoAndExitsWithStatusOne)
{
    for (int edition = 1; edition <= 5; ++edition) {
        SCOPED_TRACE(edition);
        LaunchedGame game(program(edition), QString());
        ASSERT_TRUE(game.waitForEnd(30s));
        EXPECT_TRUE(game.endedNormally()) << "ended on a signal";
        EXPECT_EQ(game.exitCode(), 1);
        expectOneSentence(game.standardError(), QStringLiteral("wheelword%1").arg(edition), QStringLiteral("DISPLAY"));
    }
}

// Started on a display that no server holds: the same, naming the display.
TEST(WithoutADisplay, UnreachableDisplaySaysSoAndExitsWithStatusOne)
{
    const QString display = unusedDisplay();
    LaunchedGame game(program(1), display);
    ASSERT_TRUE(game.waitForEnd(30s));
    EXPECT_TRUE(game.endedNormally()) << "ended on a signal";
    EXPECT_EQ(game.exitCode(), 1);
    expectOneSentence(game.standardError(), QStringLiteral("wheelword1"), QStringLiteral("\"%1\"").arg(display));
}

namespace {

// A copy of Qt's X11 support library that names a library no system has, in
// a folder of its own: with that folder on LD_LIBRARY_PATH, the xcb
// platform plugin is found but cannot be loaded, as when a package is
// missing.
class XcbSupportLackingALibrary {
public:
    XcbSupportLackingALibrary()
    {
        QFile real(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6XcbQpa.so.6"));
        if (!real.open(QIODevice::ReadOnly))
            return;
        QByteArray library = real.readAll();
        const QByteArray needed("libxcb-icccm.so.4\0", 18);
        if (library.count(needed) != 1)
            return;
        library.replace(needed, QByteArray("libxcb-iccXm.so.4\0", 18));
        QFile copy(folder.filePath(QStringLiteral("libQt6XcbQpa.so.6")));
        ok = copy.open(QIODevice::WriteOnly) && copy.write(library) == library.size();
    }
    bool ok = false;
    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
};

QProcessEnvironment variables(std::initializer_list<std::pair<const char *, QString>> values)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : values)
        environment.insert(QString::fromLatin1(name), value);
    return environment;
}

} // namespace

// A start that fails for a reason of Qt's, on a display that answers: Qt's
// lines stand before the sentence, and the sentence names what failed, down
// to the library a plugin lacks.
TEST(StartUpFailure, QtsReasonComesBeforeTheSentence)
{
    VirtualDisplay display;
    XcbSupportLackingALibrary lacking;
    ASSERT_TRUE(lacking.ok);
    struct Case {
        const char *what;
        QProcessEnvironment environment;
        QString qtSays;
        QString sentence;
    };
    const Case cases[] = {
        {"a library the xcb plugin needs is missing",
         variables({{"LD_LIBRARY_PATH", lacking.path()}}),
         "Could not load the Qt platform plugin \"xcb\"",
         "cannot open its window, as Qt's platform plugin \"xcb\" cannot be loaded: libxcb-iccXm.so.4: cannot open "
         "shared object file: No such file or directory."},
        {"the platform named has no plugin",
         variables({{"QT_QPA_PLATFORM", "nonesuch"}}),
         "Could not find the Qt platform plugin \"nonesuch\"",
         "cannot open its window, as Qt's platform plugin \"nonesuch\" cannot be found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game(program(1), display.name(), true, c.environment);
        ASSERT_TRUE(game.waitForEnd(30s));
        EXPECT_TRUE(game.endedNormally()) << "ended on a signal";
        EXPECT_EQ(game.exitCode(), 1);
        const QString standardError = game.standardError();
        QStringList lines = standardError.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << standardError.toStdString();
        EXPECT_EQ(lines.takeLast(), QStringLiteral("wheelword1: ") + c.sentence) << standardError.toStdString();
        EXPECT_TRUE(lines.join(u'\n').contains(c.qtSays)) << standardError.toStdString();
        EXPECT_FALSE(standardError.contains(QStringLiteral("loaded library"))) << "the loader's chatter is shown";
    }
}

// With QT_DEBUG_PLUGINS set, Qt's account of the start passes, and the
// sentence still ends it.
TEST(StartUpFailure, DebuggingPluginsShowsQtsLines)
{
    const QString display = unusedDisplay();
    LaunchedGame game(program(1), display, true, variables({{"QT_DEBUG_PLUGINS", "1"}}));
    ASSERT_TRUE(game.waitForEnd(30s));
    EXPECT_TRUE(game.endedNormally()) << "ended on a signal";
    EXPECT_EQ(game.exitCode(), 1);
    const QString standardError = game.standardError();
    QStringList lines = standardError.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeLast(), QStringLiteral("wheelword1: cannot open its window, as the display \"%1\" cannot be reached.")
                                    .arg(display));
    const QString qtSaid = lines.join(u'\n');
    EXPECT_TRUE(qtSaid.contains(QStringLiteral("could not connect to display %1").arg(display))) << qtSaid.toStdString();
    EXPECT_TRUE(qtSaid.contains(QStringLiteral("libqxcb.so"))) << qtSaid.toStdString();
}

// The X server killed under a running program, at rest, in mid-spin and with
// an error box open: it says so and exits with status 1.
TEST(LosingTheDisplay, EndsWithOneSentenceAndStatusOne)
{
    enum Moment { AtRest, InMidSpin, WithABoxOpen };
    for (Moment moment : {AtRest, InMidSpin, WithABoxOpen}) {
        SCOPED_TRACE(int(moment));
        auto display = std::make_unique<VirtualDisplay>();
        auto screen = std::make_unique<XScreen>(display->name());
        const QString displayName = display->name();
        LaunchedGame game(program(1), displayName, moment != WithABoxOpen);
        if (moment == WithABoxOpen) {
            ASSERT_TRUE(screen->waitForWindow(boxTitle, 20s).has_value());
        } else {
            const auto client = screen->waitForWindow(QStringLiteral("Form1"), 20s);
            ASSERT_TRUE(client.has_value());
            GameScreen window(*screen, *client);
            ASSERT_TRUE(window.waitForFirstPaint(10s));
            if (moment == InMidSpin) {
                bool turning = false;
                for (int attempt = 0; attempt < 10 && !turning; ++attempt) {
                    window.clickSpinButton();
                    turning = QTest::qWaitFor([&] { return !statusShown(window); }, 3000);
                    if (!turning)
                        window.waitForStill(30s);
                }
                ASSERT_TRUE(turning);
            }
        }
        screen.reset();
        display.reset(); // the server goes, with the program's connection
        ASSERT_TRUE(game.waitForEnd(30s)) << "the program lives on without its display";
        EXPECT_TRUE(game.endedNormally()) << "ended on a signal";
        EXPECT_EQ(game.exitCode(), 1);
        expectOneSentence(game.standardError(), QStringLiteral("wheelword1"), QStringLiteral("\"%1\"").arg(displayName),
                          true);
    }
}

namespace {

// A window that closes while the test walks the window tree (an error box
// going away) is no failure of the test's: Xlib's default handler would end
// the test on that BadWindow.
int ignoreVanishedWindows(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    XSetErrorHandler(ignoreVanishedWindows);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
