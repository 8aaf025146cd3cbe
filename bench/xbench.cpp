// The real programs on a private X server (Xvfb), measured as a new user
// would meet them, each figure beside its reference measured in the same run:
// - exec to the first painted frame of wheelword1 against the least Qt
//   program with the same kind of window (wheelword_minimal_qt), started
//   alternately;
// - the CPU time of wheelword1 per spin step over real spins (the kernel's
//   account of all its threads, /proc/PID/task/*/schedstat), against a bare
//   libjpeg read and decode of the same files in this process, against the
//   least Qt program that shows the same files (wheelword_minimal_step), and
//   against the floor on X11, the least Xlib and MIT-SHM client that does
//   (wheelword_minimal_x11);
// - the same over 4032 × 3024 photos textured all over, against libjpeg's
//   least work for the part the window shows (ShownPartDecoder);
// - the game's peak memory (VmHWM) after those spins, and its resident
//   memory at rest against the least Qt window's.
// A frame is seen through the X DAMAGE extension: the server reports every
// rectangle drawn on the screen, and a frame is a burst of drawing that
// covers at least half of the window.
//
//   wheelword_xbench [--starts N] [--spins N]
#include "benchpictures.h"
#include "shownpartdecoder.h"

#include <QCoreApplication>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int WindowWidth = 972;
constexpr int WindowHeight = 721;
constexpr long FrameArea = long(WindowWidth) * WindowHeight / 2;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

pid_t spawn(const std::vector<std::string> &arguments, const std::vector<std::string> &environment, const std::string &folder,
            bool quiet = false)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    return pid;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A private X server on a free display, with a black root window.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("no pipe");
        const std::string fd = std::to_string(pipeFds[1]);
        server = spawn({"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br"},
                       environment(), "", true);
        ::close(pipeFds[1]);
        std::string number;
        char c;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not report its display");
        name = ":" + number;
    }
    ~VirtualDisplay() { stop(server); }

    static std::vector<std::string> environment()
    {
        std::vector<std::string> all;
        for (char **e = environ; *e; ++e)
            all.emplace_back(*e);
        return all;
    }

    std::string name;

private:
    pid_t server = 0;
};

// The DAMAGE reports of the whole screen.
class DamageWatcher {
public:
    explicit DamageWatcher(const std::string &displayName)
    {
        display = XOpenDisplay(displayName.c_str());
        if (!display)
            throw std::runtime_error("cannot open X display " + displayName);
        int error = 0;
        if (!XDamageQueryExtension(display, &damageEvent, &error))
            throw std::runtime_error("the X server has no DAMAGE extension");
        damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
        int xtestEvent, xtestError, major, minor;
        if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor))
            throw std::runtime_error("the X server has no XTest extension");
        XSync(display, False);
    }
    ~DamageWatcher()
    {
        XDamageDestroy(display, damage);
        XCloseDisplay(display);
    }

    struct Rect {
        int x, y, width, height;
        Clock::time_point at;
    };

    // The next rectangle drawn, or nothing by the deadline.
    std::optional<Rect> next(Clock::time_point deadline)
    {
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify) {
                    const auto *notify = reinterpret_cast<const XDamageNotifyEvent *>(&event);
                    return Rect {notify->area.x, notify->area.y, notify->area.width, notify->area.height, Clock::now()};
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return std::nullopt;
            pollfd fd {ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, int(std::min<long long>(left, 5)));
        }
    }

    // Drops what was drawn until the screen has been still for quiet.
    void settle(std::chrono::milliseconds quiet)
    {
        while (next(Clock::now() + quiet)) {
        }
    }

    // Waits for a frame: drawing that covers half a window within 30 ms.
    std::optional<Rect> frame(Clock::time_point deadline)
    {
        long area = 0;
        Clock::time_point burst {};
        while (const std::optional<Rect> rect = next(deadline)) {
            if (rect->at - burst > 30ms)
                area = 0;
            if (area == 0)
                burst = rect->at;
            area += long(rect->width) * rect->height;
            if (area >= FrameArea)
                return rect;
        }
        return std::nullopt;
    }

    void click(int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

private:
    Display *display = nullptr;
    int damageEvent = 0;
    Damage damage = 0;
};

struct Program {
    std::string path;
    std::string folder;
};

std::vector<std::string> programEnvironment(const std::string &displayName, const std::string &runtime)
{
    std::vector<std::string> environment;
    for (const std::string &e : VirtualDisplay::environment())
        if (e.rfind("DISPLAY=", 0) != 0 && e.rfind("WAYLAND_DISPLAY=", 0) != 0 && e.rfind("QT_QPA_PLATFORM=", 0) != 0
            && e.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            environment.push_back(e);
    environment.push_back("DISPLAY=" + displayName);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    return environment;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The CPU time of all the threads of a process, in ms.
double processCpuMs(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs)
            total += runNs / 1e6;
    }
    return total;
}

// Minor page faults and context switches of a process so far.
struct Counts {
    double faults = 0;
    double switches = 0;
};

Counts processCounts(pid_t pid)
{
    Counts counts;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 1; i <= 10 && stat >> field; ++i)
        if (i == 10)
            counts.faults = std::stod(field);
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string word;
        while (status >> word)
            if (word == "voluntary_ctxt_switches:" || word == "nonvoluntary_ctxt_switches:") {
                double n = 0;
                status >> n;
                counts.switches += n;
            }
    }
    return counts;
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A bare read and decode of each of the set's sixteen files, passes times,
// back to back, or each after a pause as long as a step's.
double bareDecodeMs(const QString &folder, int passes, std::chrono::milliseconds pause = 0ms)
{
    BenchPictures::BareDecoder decoder;
    const QStringList names = BenchPictures::sectorNames();
    decoder.decode((folder + u'/' + names.first()).toStdString()); // warm
    double total = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const QString &name : names) {
            if (pause > 0ms)
                std::this_thread::sleep_for(pause);
            const double start = threadCpuMs();
            decoder.decode((folder + u'/' + name).toStdString());
            total += threadCpuMs() - start;
        }
    return total / double(passes * names.size());
}

// libjpeg's least work for the shown part of each of the set's sixteen files,
// passes times, back to back.
double shownPartMs(const QString &folder, int passes)
{
    ShownPartDecoder decoder;
    std::vector<unsigned char> pixels(std::size_t(ShownPartDecoder::RowPixels) * 4 * ShownPartDecoder::WindowHeight);
    const QStringList names = BenchPictures::sectorNames();
    const auto decode = [&](const QString &name) {
        decoder.decode((folder + u'/' + name).toStdString(), pixels.data(), std::size_t(ShownPartDecoder::RowPixels) * 4);
    };
    decode(names.first()); // warm
    double total = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (const QString &name : names) {
            const double start = threadCpuMs();
            decode(name);
            total += threadCpuMs() - start;
        }
    return total / double(passes * names.size());
}

// What a spin's CPU per step is measured against in the same run, just
// before each spin.
enum class Reference { BareDecode, ShownPart };

// Each figure is the median over the spins; the ratio is the median of each
// spin's CPU per step over the bare decode measured just before that spin.
struct SpinFigures {
    double cpuPerStepMs = 0;
    double bareMs = 0;
    double ratio = 0;
    int steps = 0;
    int spins = 0;
    double peakMiB = 0;
    double spacedBareMs = 0;
    double faultsPerStep = 0;
    double switchesPerStep = 0;
};

// Starts the game in folder, spins it spins times, and takes its CPU time
// per step and its peak memory; a bare decode of the same files runs in this
// process between the spins.
SpinFigures measureSpins(DamageWatcher &screen, const std::vector<std::string> &environment, const std::string &game,
                         const QString &folder, int spins, Reference reference = Reference::BareDecode)
{
    SpinFigures figures;
    screen.settle(200ms);
    // WHEELWORD_XBENCH_WRAP="valgrind --tool=callgrind" runs the game under
    // a profiler (its figures are then the profiler's, not the game's).
    std::vector<std::string> command;
    if (const char *wrap = std::getenv("WHEELWORD_XBENCH_WRAP")) {
        std::istringstream words(wrap);
        for (std::string word; words >> word;)
            command.push_back(word);
    }
    command.push_back(game);
    const pid_t pid = spawn(command, environment, folder.toStdString());
    const std::optional<DamageWatcher::Rect> first = screen.frame(Clock::now() + 120s);
    if (!first) {
        stop(pid);
        throw std::runtime_error("the game never painted its window");
    }
    screen.settle(500ms);
    const int buttonX = first->x + 264 + 289 / 2;
    const int buttonY = first->y + 624 + 41 / 2;
    std::vector<double> bare, perStep, ratios;
    for (int spin = 0; spin < spins; ++spin) {
        bare.push_back(reference == Reference::BareDecode ? bareDecodeMs(folder, 2) : shownPartMs(folder, 2));
        screen.settle(300ms);
        const double before = processCpuMs(pid);
        const Counts countsBefore = processCounts(pid);
        screen.click(buttonX, buttonY);
        // A step comes at most 250 ms after the one before; a second without
        // one ends the spin.
        int steps = 0;
        while (screen.frame(Clock::now() + (command.size() > 1 ? 20s : 1s)))
            ++steps;
        const double cpu = processCpuMs(pid) - before;
        if (steps > 0) {
            perStep.push_back(cpu / steps);
            ratios.push_back(perStep.back() / bare.back());
        }
        const Counts countsAfter = processCounts(pid);
        figures.faultsPerStep += countsAfter.faults - countsBefore.faults;
        figures.switchesPerStep += countsAfter.switches - countsBefore.switches;
        figures.steps += steps;
    }
    figures.spins = spins;
    figures.cpuPerStepMs = median(perStep);
    figures.bareMs = median(bare);
    figures.ratio = median(ratios);
    if (reference == Reference::BareDecode)
        figures.spacedBareMs = bareDecodeMs(folder, 1, 150ms);
    if (figures.steps > 0) {
        figures.faultsPerStep /= figures.steps;
        figures.switchesPerStep /= figures.steps;
    }
    figures.peakMiB = double(BenchPictures::statusKiB("VmHWM", pid)) / 1024;
    stop(pid);
    return figures;
}

// The resident memory (VmRSS) of a program half a second after its first
// painted frame, in MiB.
double restingMiB(DamageWatcher &screen, const std::vector<std::string> &environment, const std::string &program,
                  const std::string &folder)
{
    screen.settle(150ms);
    const pid_t pid = spawn({program}, environment, folder);
    const bool painted = screen.frame(Clock::now() + 20s).has_value();
    screen.settle(500ms);
    const double mib = double(BenchPictures::statusKiB("VmRSS", pid)) / 1024;
    stop(pid);
    if (!painted)
        throw std::runtime_error(program + " never painted its window");
    return mib;
}

void printRow(const std::string &what, const std::string &game, const std::string &reference, const std::string &ratio,
              const std::string &goal)
{
    std::printf("| %s | %s | %s | %s | %s |\n", what.c_str(), game.c_str(), reference.c_str(), ratio.c_str(), goal.c_str());
}

std::string fixed(double value, int decimals, const char *unit)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int starts = 15;
    int spins = 8;
    std::string otherGame; // --game PATH: another build of wheelword1 to measure
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--starts")
            starts = std::atoi(argv[i + 1]);
        else if (std::string(argv[i]) == "--spins")
            spins = std::atoi(argv[i + 1]);
        else if (std::string(argv[i]) == "--game")
            otherGame = argv[i + 1];
    }
    try {
        const QString built = BenchPictures::builtFolder();
        const QString big = BenchPictures::bigFolder(BenchPictures::Rest::Tiled);
        const std::string game = otherGame.empty() ? (built + QStringLiteral("/wheelword1")).toStdString() : otherGame;
        const std::string reference = (built + QStringLiteral("/wheelword_minimal_qt")).toStdString();
        const std::string leastStepper = (built + QStringLiteral("/wheelword_minimal_step")).toStdString();
        const std::string floorStepper = (built + QStringLiteral("/wheelword_minimal_x11")).toStdString();
        char runtimeTemplate[] = "/tmp/wheelword-xbench-XXXXXX";
        const std::string runtime = ::mkdtemp(runtimeTemplate);

        VirtualDisplay display;
        DamageWatcher screen(display.name);
        const std::vector<std::string> environment = programEnvironment(display.name, runtime);

        // Exec to the first painted frame, the two programs in turn.
        std::vector<double> gameStarts, referenceStarts;
        for (int run = 0; run < 2 * starts + 2; ++run) {
            const bool isGame = (run % 4 == 0 || run % 4 == 3); // game, reference, reference, game, ...
            screen.settle(150ms);
            const Clock::time_point begin = Clock::now();
            const pid_t pid = spawn({isGame ? game : reference}, environment, built.toStdString());
            const std::optional<DamageWatcher::Rect> frame = screen.frame(begin + 20s);
            stop(pid);
            if (!frame)
                throw std::runtime_error(std::string(isGame ? "the game" : "the reference") + " never painted its window");
            if (run < 2)
                continue; // the first start of each fills the page cache
            (isGame ? gameStarts : referenceStarts).push_back(msBetween(begin, frame->at));
        }

        // Resident memory at rest, the two in turn.
        std::vector<double> gameRest, referenceRest;
        for (int run = 0; run < 3; ++run) {
            gameRest.push_back(restingMiB(screen, environment, game, built.toStdString()));
            referenceRest.push_back(restingMiB(screen, environment, reference, built.toStdString()));
        }

        const SpinFigures builtSpins = measureSpins(screen, environment, game, built, spins);
        const SpinFigures leastSpins = measureSpins(screen, environment, leastStepper, built, spins);
        const SpinFigures floorSpins = measureSpins(screen, environment, floorStepper, built, spins);
        const SpinFigures bigSpins = measureSpins(screen, environment, game, big, spins, Reference::ShownPart);
        const SpinFigures bigFloorSpins = measureSpins(screen, environment, floorStepper, big, spins, Reference::ShownPart);

        std::printf("\nThe real program on Xvfb, each figure beside its reference measured in this run "
                    "(%d starts each; %d spins of each set: %d and %d steps; medians over the spins):\n\n",
                    starts, spins, builtSpins.steps, bigSpins.steps);
        printRow("what", "the game", "reference, same run", "ratio", "goal");
        printRow("---", "---", "---", "---", "---");
        printRow("CPU per spin step, the built set (schedstat of all its threads)", fixed(builtSpins.cpuPerStepMs, 2, " ms"),
                 fixed(builtSpins.bareMs, 2, " ms: a bare libjpeg read and decode into 32-bit rows"),
                 fixed(builtSpins.ratio, 2, "×"), "≤ 1.2×");
        printRow("CPU per step of the least Qt program that shows each file (wheelword_minimal_step)",
                 fixed(leastSpins.cpuPerStepMs, 2, " ms"),
                 fixed(leastSpins.bareMs, 2, " ms: a bare libjpeg read and decode into 32-bit rows"),
                 fixed(leastSpins.ratio, 2, "×"), "");
        printRow("CPU per step of the least X11 client that shows each file (wheelword_minimal_x11, MIT-SHM)",
                 fixed(floorSpins.cpuPerStepMs, 2, " ms"),
                 fixed(floorSpins.bareMs, 2, " ms: a bare libjpeg read and decode into 32-bit rows"),
                 fixed(floorSpins.ratio, 2, "×"), "");
        printRow("CPU per spin step, the built set, against the least Qt program", fixed(builtSpins.cpuPerStepMs, 2, " ms"),
                 fixed(leastSpins.cpuPerStepMs, 2, " ms: the least Qt program"),
                 fixed(builtSpins.cpuPerStepMs / leastSpins.cpuPerStepMs, 2, "×"), "");
        printRow("CPU per spin step, the built set, against the X11 floor", fixed(builtSpins.cpuPerStepMs, 2, " ms"),
                 fixed(floorSpins.cpuPerStepMs, 2, " ms: the least X11 client"),
                 fixed(builtSpins.cpuPerStepMs / floorSpins.cpuPerStepMs, 2, "×"), "≤ 1.15×");
        printRow("CPU per spin step, every sector file a 4032 × 3024 photo tiled with the picture",
                 fixed(bigSpins.cpuPerStepMs, 2, " ms"),
                 fixed(bigSpins.bareMs, 2, " ms: libjpeg's least work for the shown part (columns cut, 721 rows)"),
                 fixed(bigSpins.ratio, 2, "×"), "≤ 1.3×");
        printRow("CPU per step of the least X11 client, those files", fixed(bigFloorSpins.cpuPerStepMs, 2, " ms"),
                 fixed(bigFloorSpins.bareMs, 2, " ms: libjpeg's least work for the shown part"),
                 fixed(bigFloorSpins.ratio, 2, "×"), "");
        printRow("peak memory (VmHWM) with those files", fixed(bigSpins.peakMiB, 1, " MiB"),
                 fixed(builtSpins.peakMiB, 1, " MiB: the built set"),
                 fixed(bigSpins.peakMiB - builtSpins.peakMiB, 1, " MiB more"), "≤ +10 MiB");
        printRow("resident memory (VmRSS) at rest, half a second after the first frame (median of 3)",
                 fixed(median(gameRest), 1, " MiB"), fixed(median(referenceRest), 1, " MiB: the least Qt window"),
                 fixed(median(gameRest) - median(referenceRest), 1, " MiB more"), "≤ +10 MiB");
        printRow("exec to the first painted frame (median)", fixed(median(gameStarts), 1, " ms"),
                 fixed(median(referenceStarts), 1, " ms: the least Qt program with such a window"),
                 fixed(median(gameStarts) / median(referenceStarts), 2, "×"), "≤ 1.2×");
        std::printf("\nThe bare decode with a pause of 150 ms before each file, as the steps come: %.2f ms.", builtSpins.spacedBareMs);
        std::printf("\nPer step, the built set: %.1f page faults, %.1f context switches; the 4032 × 3024 files: "
                    "%.1f page faults, %.1f context switches.\n",
                    builtSpins.faultsPerStep, builtSpins.switchesPerStep, bigSpins.faultsPerStep, bigSpins.switchesPerStep);
        std::filesystem::remove_all(runtime);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_xbench: %s\n", e.what());
        return 1;
    }
    return 0;
}
