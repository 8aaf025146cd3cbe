#include "childlifetime.h"
#include "displayfixture.h"
#include "gamescreen.h"
#include "monitorrecording.h"
#include "picture.h"
#include "pictureloader.h"
#include "privatesoundserver.h"
#include "wheelorder.h"
#include "wheelspinner.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The processes of a user, those of one name only if it is given.
std::vector<pid_t> processesOf(uid_t user, const QString &name = {})
{
    std::vector<pid_t> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        struct stat info;
        if (!number || ::stat(qPrintable(QStringLiteral("/proc/") + entry), &info) != 0 || info.st_uid != user)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        if (name.isEmpty() || (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == name))
            found.push_back(pid);
    }
    return found;
}

// A user id with no account and nothing running: whatever runs under it
// is this test's.
uid_t unusedUserId()
{
    uid_t id = 61000 + uid_t(::getpid() % 2000);
    while (::getpwuid(id) || !processesOf(id).empty())
        ++id;
    return id;
}

// The game on the test's display, its standard error kept: heard through
// the given sound server, or, run as the given user rather than root, with
// no server named and that user's client settings allowing a server to be
// started on demand.
class HeardGame {
public:
    HeardGame(const QString &displayName, const QString &soundServer, uid_t user = 0)
        : home(user ? QStringLiteral("/tmp/sound_e2e-XXXXXX") : QDir::tempPath() + QStringLiteral("/sound_e2e-XXXXXX"))
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), displayName);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("HOME"), home.path());
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (user) {
            for (const QString &name : e.keys())
                if (name.startsWith(QStringLiteral("PULSE_")))
                    e.remove(name);
            e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            e.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
            QDir(home.path()).mkpath(QStringLiteral(".config/pulse"));
            QFile conf(home.filePath(QStringLiteral(".config/pulse/client.conf")));
            if (conf.open(QIODevice::WriteOnly))
                conf.write("autospawn = yes\n");
            conf.close();
            for (const char *path : {"", "/runtime", "/.config", "/.config/pulse", "/.config/pulse/client.conf"})
                if (::chown(qPrintable(home.path() + QLatin1String(path)), user, user) != 0)
                    ADD_FAILURE() << "cannot give " << path << " to the user";
        } else {
            e.insert(QStringLiteral("PULSE_SERVER"), soundServer);
        }
        process.setProcessEnvironment(e);
        process.setWorkingDirectory(QStringLiteral(WHEELWORD_PROGRAM_DIR));
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setStandardErrorFile(home.filePath(QStringLiteral("stderr")));
        endWithThisProcess(process);
        const QString program = QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword3");
        if (user)
            process.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(user),
                                                      QStringLiteral("--clear-groups"), program});
        else
            process.start(program, {});
        process.waitForStarted(10000);
    }
    ~HeardGame()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    bool isRunning() const { return process.state() == QProcess::Running; }
    QString standardError()
    {
        QFile file(home.filePath(QStringLiteral("stderr")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QStringLiteral("<no file>");
    }

private:
    QTemporaryDir home;
    QProcess process;
};

// Screen points that tell every sector's picture from every other's, clear
// of the cells, the status line and the button, with each picture's
// colours there.
struct Probes {
    std::vector<QPoint> points;
    std::vector<std::vector<QRgb>> colours;  // by sector, then point

    Probes()
    {
        std::vector<QImage> pictures;
        for (const WheelSector &sector : wheelOrder)
            pictures.push_back(
                GameScreen::drawn(*PictureLoader::loadFromFile(WHEELWORD_PROGRAM_DIR "/" + std::string(sector.picture))));
        const QRect covered[] = {{0, 80, 972, 220}, {260, 620, 300, 50}};
        auto told = [&](std::size_t i, std::size_t j) {
            return std::any_of(points.begin(), points.end(),
                               [&](QPoint p) { return pictures[i].pixel(p) != pictures[j].pixel(p); });
        };
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j) {
                if (told(i, j))
                    continue;
                bool found = false;
                for (int y = 2; y < pictures[i].height() && !found; y += 3)
                    for (int x = 2; x < pictures[i].width() && !found; x += 3) {
                        const QPoint p(x, y);
                        if (std::any_of(std::begin(covered), std::end(covered), [&](const QRect &r) { return r.contains(p); }))
                            continue;
                        const QRgb u = pictures[i].pixel(p), v = pictures[j].pixel(p);
                        if (std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v)) > 200) {
                            points.push_back(p);
                            found = true;
                        }
                    }
            }
        for (const QImage &picture : pictures) {
            colours.emplace_back();
            for (QPoint p : points)
                colours.back().push_back(picture.pixel(p));
        }
    }

    int startUp = -1;  // the sector on show before a spin

    // The sector whose picture is wholly on show, or -1 while none is.
    int sectorShown(const std::vector<QRgb> &seen) const
    {
        const auto found = std::find(colours.begin(), colours.end(), seen);
        return found == colours.end() ? -1 : int(found - colours.begin());
    }
};

// A step of a spin: when it came on screen, if the watch saw it, and the
// sector it shows.
struct Step {
    std::optional<Clock::time_point> at;
    int sector;
};

class SoundOnX : public DisplayFixture {
protected:
    void startGame(const QString &soundServer, uid_t user = 0)
    {
        game = std::make_unique<HeardGame>(display->name(), soundServer, user);
        const auto client = screen->waitForWindow("Form1", 20s);
        ASSERT_TRUE(client.has_value());
        origin = client->topLeft();
        window = std::make_unique<GameScreen>(*screen, *client);
        ASSERT_TRUE(window->waitForFirstPaint(10s));
    }

    bool statusShown() { return GameScreen::redPixels(screen->grab(QRect(origin + QPoint(0, 200), QSize(220, 90)))) > 150; }

    std::vector<QRgb> probed()
    {
        std::vector<QRgb> colours;
        for (const QPoint &p : probes.points)
            colours.push_back(screen->grab(QRect(origin + p, QSize(1, 1))).pixel(0, 0));
        return colours;
    }

    // Each step of a spin from the key that starts it until the wheel
    // rests, seen by the status line hidden for the first step and a new
    // sector for each step after it. A step the watch missed on a busy
    // machine is counted from the sectors passed, with no time. afterSteps,
    // once that many steps are seen, runs then (which may press a key).
    std::vector<Step> watchSteps(int afterSteps = 0, const std::function<void()> &then = {})
    {
        std::vector<Step> steps;
        int sector = -1;
        probes.startUp = probes.sectorShown(probed());
        screen->pressKey("Form1", XK_Return);
        const auto deadline = Clock::now() + 30s;
        auto lastChange = Clock::now();
        auto add = [&](std::optional<Clock::time_point> at, int shows) {
            steps.push_back({at, shows});
            if (int(steps.size()) == afterSteps && then)
                then();
        };
        while (Clock::now() < deadline) {
            const auto now = Clock::now();
            const int shownSector = probes.sectorShown(probed());
            const bool shown = statusShown();
            if (steps.empty() && (!shown || (shownSector >= 0 && shownSector != probes.startUp))) {
                // Every spin starts on the first sector of the walk.
                add(now, 0);
                sector = 0;
                lastChange = now;
            } else if (!steps.empty() && shownSector >= 0 && shownSector != sector) {
                int passed = (shownSector - sector + WheelSpinner::SectorCount) % WheelSpinner::SectorCount;
                if (passed > 4)
                    passed = 1;  // a restarted spin, back on the first sector
                for (int missed = 1; missed < passed; ++missed)
                    add(std::nullopt, (sector + missed) % WheelSpinner::SectorCount);
                add(now, shownSector);
                sector = shownSector;
                lastChange = now;
            }
            if (shown && !steps.empty() && now - lastChange > 600ms)
                break;
            std::this_thread::sleep_for(1ms);
        }
        return steps;
    }

    Probes probes;
    std::unique_ptr<HeardGame> game;
    std::unique_ptr<GameScreen> window;
    QPoint origin;
};

// The sound leaves as its step begins, the picture once it is painted;
// under the sanitizers the paint takes tens of milliseconds longer, so there
// the lags are reported, not judged.
#ifdef WHEELWORD_SANITIZED
constexpr bool TimingCounts = false;
#else
constexpr bool TimingCounts = true;
#endif

// Each step's sound against its picture: one sound for every step, each
// at its own step and after or about its picture,
// a short tick for each step but the last and a long stop sound for that;
// the figures go to the log.
void expectInTime(const std::vector<MonitorRecording::Sound> &sounds, const std::vector<Step> &steps)
{
    ASSERT_FALSE(steps.empty());
    const Clock::time_point first = steps.front().at.value_or(Clock::now());
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - first).count(); };
    std::string heard, seen;
    for (const auto &s : sounds)
        heard += std::to_string(int(since(s.onset))) + "(" + std::to_string(s.length.count()) + ") ";
    for (const auto &step : steps)
        seen += step.at ? std::to_string(int(since(*step.at))) + " " : std::string("? ");
    const std::string figures = "\nheard at " + heard + "\nseen at " + seen;
    ASSERT_EQ(sounds.size(), steps.size()) << "one sound for each step" << figures;
    auto lagOf = [&](std::size_t i) {
        return std::chrono::duration<double, std::milli>(sounds[i].onset - *steps[i].at).count();
    };
    std::vector<double> lags;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].at)
            lags.push_back(lagOf(i));
    ASSERT_FALSE(lags.empty());
    std::sort(lags.begin(), lags.end());
    const double median = lags[lags.size() / 2];
    std::printf("sound after picture over %zu steps (%zu seen): min %.1f ms, median %.1f ms, max %.1f ms\n",
                steps.size(), lags.size(), lags.front(), median, lags.back());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].at)
            continue;
        // Placed, not just counted: a sound a step early or late is off the
        // others' lag by a whole step. The lag they share (the paint's) is
        // no fault of the sound's.
        for (std::size_t j : {i - 1, i + 1})
            if (j < steps.size() && steps[j].at)
                EXPECT_LT(std::abs(lagOf(i) - median),
                          std::abs(std::chrono::duration<double, std::milli>(*steps[j].at - *steps[i].at).count()) / 2)
                    << "sound " << i + 1 << " is not at its own step" << figures;
        // The screen is sampled every few milliseconds and the recording
        // placed on the clock within its block size. On a loaded machine one
        // paint can come late, the last step's most (it brings the status
        // line back): no single sound may be a step's shortest interval off
        // its picture, and the spin's sounds as a whole must be in time.
        if (TimingCounts)
            EXPECT_LT(std::abs(lagOf(i)), 100) << "step " << i + 1 << figures;
    }
    if (TimingCounts && lags.size() >= 3)
        EXPECT_LT(std::abs(median), 30) << figures;
    for (std::size_t i = 0; i + 1 < sounds.size(); ++i)
        EXPECT_LT(sounds[i].length, 40ms) << "step " << i + 1 << " ticks" << figures;
    EXPECT_GT(sounds.back().length, 100ms) << "the stop has its own sound" << figures;
}

bool samplesReady(PrivateSoundServer &server)
{
    const QString samples = server.pactl({QStringLiteral("list"), QStringLiteral("samples"), QStringLiteral("short")});
    return samples.contains(QStringLiteral("wheelword-tick")) && samples.contains(QStringLiteral("wheelword-stop"));
}

// Every step of a spin sounds as it shows, a tick for each but the last and
// the stop sound for that, from a stream under the game's name.
TEST_F(SoundOnX, EachStepTicksAndTheStopSoundsInTimeUnderTheGamesName)
{
    PrivateSoundServer server;
    ASSERT_NO_FATAL_FAILURE(startGame(server.address()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return samplesReady(server); }, 20000));
    const QString clients = server.pactl({QStringLiteral("list"), QStringLiteral("clients")});
    EXPECT_TRUE(clients.contains(QStringLiteral("application.name = \"Wheelword\""))) << clients.toStdString();
    EXPECT_TRUE(clients.contains(QStringLiteral("application.icon_name = \"io.github.wheelword.wheelword\"")));

    MonitorRecording recording(server.environment(), server.monitor());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recording.sampleCount() > 4800; }, 10000));
    // While a sound plays, the mixer shows its stream under the game's name.
    std::atomic<bool> watching{true};
    QString playing;
    std::thread mixer([&] {
        while (watching && !playing.contains(QStringLiteral("application.name = \"Wheelword\""))) {
            playing = server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
            std::this_thread::sleep_for(5ms);
        }
    });
    const auto steps = watchSteps();
    std::this_thread::sleep_for(500ms);
    watching = false;
    mixer.join();
    expectInTime(recording.sounds(), steps);
    EXPECT_TRUE(playing.contains(QStringLiteral("application.name = \"Wheelword\""))) << playing.toStdString();
    EXPECT_TRUE(playing.contains(QStringLiteral("media.role = \"game\""))) << playing.toStdString();
    EXPECT_EQ(game->standardError().toStdString(), "");
}

// Return three steps into a spin starts it over from the first step of the
// walk, and each sound, the restarted spin's included, plays at its own step.
TEST_F(SoundOnX, ARestartedSpinTicksFromItsFirstStep)
{
    PrivateSoundServer server;
    ASSERT_NO_FATAL_FAILURE(startGame(server.address()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return samplesReady(server); }, 20000));
    for (int attempt = 0; attempt < 10; ++attempt) {
        MonitorRecording recording(server.environment(), server.monitor());
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording.sampleCount() > 4800; }, 10000));
        bool pressed = false;
        const auto steps = watchSteps(3, [&] {
            screen->pressKey("Form1", XK_Return);
            pressed = true;
        });
        std::this_thread::sleep_for(500ms);
        const auto sounds = recording.sounds();
        // A first spin drawn to stop by its third step was not restarted:
        // it ended before three steps, or before the Return reached it
        // (two stop sounds).
        if (!pressed || std::count_if(sounds.begin(), sounds.end(), [](const auto &s) { return s.length > 100ms; }) > 1)
            continue;
        // The walk from its first sector, once more from there after the
        // Return: that lands after the third step, or the fourth if the
        // fourth came first.
        std::vector<int> walk;
        for (const Step &step : steps)
            walk.push_back(step.sector);
        const std::size_t restart = std::size_t(std::find(walk.begin() + 1, walk.end(), 0) - walk.begin());
        EXPECT_TRUE(restart == 3 || restart == 4) << "back on the first sector at step " << restart + 1;
        std::vector<int> expected;
        for (std::size_t i = 0; i < walk.size(); ++i)
            expected.push_back(int((i < restart ? i : i - restart) % WheelSpinner::SectorCount));
        EXPECT_EQ(walk, expected);
        expectInTime(sounds, steps);
        return;
    }
    FAIL() << "no first spin ran past its third step in ten";
}

TEST_F(SoundOnX, NoSoundServerIsSilenceAndNoHarm)
{
    QTemporaryDir nowhere;
    ASSERT_NO_FATAL_FAILURE(startGame(QStringLiteral("unix:") + nowhere.path() + QStringLiteral("/no-server")));
    const auto steps = watchSteps();
    EXPECT_GE(steps.size(), 1u);
    EXPECT_TRUE(statusShown());
    EXPECT_TRUE(game->isRunning());
    EXPECT_EQ(game->standardError().toStdString(), "");
}

// Run as a user whose client settings would start a sound server on
// demand, with no server and none named, the game starts none of its own,
// before, during or after a spin, and plays on silently.
TEST_F(SoundOnX, WithNoServerTheGameStartsNoneOfItsOwn)
{
    // Root never has a server started for it: the game runs as another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the game as another user";
    const uid_t user = unusedUserId();
    // Watches for the user's sound server from before the game starts; in
    // the end stops anything still running as the user, the game's own
    // server if it started one.
    struct Watch {
        uid_t user;
        std::atomic<bool> watching{true};
        std::atomic<bool> seen{false};
        std::thread thread{[this] {
            while (watching) {
                if (!processesOf(user, QStringLiteral("pulseaudio")).empty())
                    seen = true;
                std::this_thread::sleep_for(5ms);
            }
        }};
        ~Watch()
        {
            watching = false;
            thread.join();
            for (pid_t pid : processesOf(user))
                ::kill(pid, SIGKILL);
            (void)QTest::qWaitFor([this] { return processesOf(user).empty(); }, 10000);
        }
    } watch{user};
    ASSERT_NO_FATAL_FAILURE(startGame({}, user));
    const auto steps = watchSteps();
    EXPECT_GE(steps.size(), 1u);
    EXPECT_TRUE(statusShown());
    EXPECT_TRUE(game->isRunning());
    const QString errors = game->standardError();
    game.reset();
    EXPECT_FALSE(watch.seen) << "a sound server ran as the game's user";
    EXPECT_TRUE(processesOf(user, QStringLiteral("pulseaudio")).empty()) << "a sound server outlives the game";
    EXPECT_EQ(errors.toStdString(), "");
}

TEST_F(SoundOnX, AServerThatDiesInMidSpinLeavesTheGamePlayingSilently)
{
    auto server = std::make_unique<PrivateSoundServer>();
    ASSERT_NO_FATAL_FAILURE(startGame(server->address()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return samplesReady(*server); }, 20000));
    // A spin long enough to be killed in: the stop is drawn at random.
    std::vector<Step> steps;
    for (int attempt = 0; attempt < 10 && steps.size() < 6; ++attempt)
        steps = watchSteps(3, [&] { server->kill(); });
    ASSERT_GE(steps.size(), 6u) << "no spin of six steps in ten";
    // The steps keep their pace through the kill and after it.
    std::vector<double> gaps;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].at && steps[i - 1].at)
            gaps.push_back(std::chrono::duration<double, std::milli>(*steps[i].at - *steps[i - 1].at).count());
    ASSERT_FALSE(gaps.empty());
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double pace = sorted[sorted.size() / 2];
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], pace, 50) << "gap " << i + 1;
    EXPECT_TRUE(statusShown());
    // Another spin, still silent.
    EXPECT_GE(watchSteps().size(), 1u);
    EXPECT_TRUE(game->isRunning());
    const QString errors = game->standardError();
    EXPECT_LE(errors.count(u'\n'), 1) << errors.toStdString();
    std::printf("standard error: %s", qPrintable(errors));
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The test decodes the pictures itself; it needs no display for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
