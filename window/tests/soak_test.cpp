// The soak: ten thousand spin steps through the real window, each step
// driven through the spin timer's signal without waiting for its beat and
// painted at once, as the control decodes at paint. Every tenth step's
// picture is missing or broken, so the error path and its box soak too.
//
// Under LeakSanitizer (`make test-sanitize`) the run must end without a
// leak. In the Release build resident memory is read after every step: it
// may grow by WarmUpBound while the caches fill over the first 1 000 steps,
// then by no more than 1 MiB over its value after step 1 000. The first
// step past either bound fails the soak, so a leak ends it in seconds, long
// before the machine runs short.
#include "unit1.h"

#include "edition.h"
#include "errorboxcatcher.h"
#include "failureguard.h"
#include "intervaltimer.h"
#include "picturecontrol.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define WHEELWORD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WHEELWORD_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr int Steps = 10000;
constexpr int WarmUpSteps = 1000;
constexpr int DayMs = 24 * 60 * 60 * 1000;
// The first thousand steps take about 5 MiB on Debian 12 and 13 (glyphs,
// the error box, the pictures' bitmaps). A decoded picture is 2.7 MiB: one
// kept each step passes this within a few steps.
constexpr long WarmUpBound = 16L << 20;
constexpr long SoakBound = 1L << 20;

constexpr double mib(long bytes) { return bytes / 1048576.0; }

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The ways a step's picture goes wrong, in turn: the whole "baraban" folder
// gone (the load fails), every picture cut to half (the first paint finds
// the data ending early), every picture garbage (the header is refused),
// every picture empty (the first paint finds nothing to decode).
enum Fault { Missing, CutShort, Garbage, Empty, FaultCount };

bool makeFaultFolders(const QString &game)
{
    const QDir pictures(QStringLiteral(WHEELWORD_PROGRAM_DIR "/baraban"));
    for (const char *folder : {"baraban", "cut-short", "garbage", "empty"})
        if (!QDir(game).mkdir(QString::fromLatin1(folder)))
            return false;
    const QStringList names = pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    if (names.size() != 16)
        return false;
    for (const QString &name : names) {
        QFile source(pictures.filePath(name));
        if (!source.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = source.readAll();
        const std::pair<const char *, QByteArray> variants[] = {
            {"baraban", data},
            {"cut-short", data.left(data.size() / 2)},
            {"garbage", QByteArray(4096, '\x5a')},
            {"empty", QByteArray()},
        };
        for (const auto &[folder, content] : variants) {
            QFile out(game + u'/' + QString::fromLatin1(folder) + u'/' + name);
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
                return false;
        }
    }
    return true;
}

// Puts the faulty folder in the place of "baraban" for one step, and back.
class FaultyStep {
public:
    FaultyStep(const QString &game, Fault fault) : game(game), fault(fault)
    {
        ok = QDir(game).rename(QStringLiteral("baraban"), QStringLiteral("good"));
        if (ok && fault != Missing)
            ok = QDir(game).rename(folder(), QStringLiteral("baraban"));
    }
    ~FaultyStep()
    {
        if (fault != Missing)
            QDir(game).rename(QStringLiteral("baraban"), folder());
        QDir(game).rename(QStringLiteral("good"), QStringLiteral("baraban"));
    }
    bool ok = false;

private:
    QString folder() const
    {
        return fault == CutShort ? QStringLiteral("cut-short") : fault == Garbage ? QStringLiteral("garbage") : QStringLiteral("empty");
    }
    QString game;
    Fault fault;
};

QtMessageHandler passOn = nullptr;

// The offscreen platform says this at every error box; a thousand of them
// would bury whatever else the soak has to say.
void quietAboutSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QStringLiteral("does not support propagateSizeHints")))
        passOn(type, context, message);
}

} // namespace

TEST(Soak, TenThousandStepsWithEveryTenthPictureBroken)
{
    passOn = qInstallMessageHandler(quietAboutSizeHints);
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    ASSERT_TRUE(makeFaultFolders(game.path()));
    ASSERT_TRUE(QDir::setCurrent(game.path()));

    // Stop steps in turn: some spins end by themselves before a fault ends them.
    int draws = 0;
    wheelSpinner = WheelSpinner([&draws](int n) {
        static constexpr int stops[] = {30, 3, 30, 8, 17, 30, 0, 30};
        return n == WheelSpinner::StopStepCount ? stops[draws++ % 8] : draws++ % n;
    });
    puzzleBoard = PuzzleBoard(Edition::designed(1).puzzle);
    auto form = std::make_unique<TForm1>(QPoint(177, 108));
    Form1 = form.get();
    FailureGuard::setBoxOwner(form.get());
    // A soak that fails part way leaves the globals as it found them too.
    const auto restore = qScopeGuard([] {
        FailureGuard::setBoxOwner(nullptr);
        qInstallMessageHandler(passOn);
        Form1 = nullptr;
        QDir::setCurrent(QStringLiteral(WHEELWORD_PROGRAM_DIR));
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ErrorBoxCatcher catcher;

    const long residentAtStart = residentBytes();
    long residentAt1000 = 0;
    long residentMost = residentAtStart;
    int spins = 0;
    size_t faults = 0;
    for (int step = 1; step <= Steps; ++step) {
        if (!form->Timer1->isEnabled()) {
            form->BitBtn1->click();
            ASSERT_TRUE(form->Timer1->isEnabled()) << "step " << step;
            // The real beat never comes: the test steps the spin itself.
            form->Timer1->setInterval(DayMs);
            ++spins;
        }
        const bool faulty = step % 10 == 0;
        std::unique_ptr<FaultyStep> fault;
        if (faulty) {
            fault = std::make_unique<FaultyStep>(game.path(), Fault(step / 10 % FaultCount));
            ASSERT_TRUE(fault->ok) << "step " << step;
        }
        emit form->Timer1->timeout();
        form->Image1->repaint();
        // A failure found at the paint reaches the window from the event loop.
        QCoreApplication::processEvents();
        fault.reset();

        if (faulty) {
            ++faults;
            ASSERT_EQ(catcher.boxes.size(), 1u) << "step " << step << ": one box for each broken picture";
            ASSERT_EQ(catcher.boxes[0].title, FailureGuard::title()) << "step " << step;
            // Kept, a thousand boxes' texts would count against the bound.
            catcher.boxes.clear();
            ASSERT_FALSE(form->Timer1->isEnabled()) << "step " << step << ": the broken picture ends the spin";
            // A picture that fails to load leaves the status line hidden; one
            // found damaged at its paint is on show with its step's message.
            const Fault kind = Fault(step / 10 % FaultCount);
            const bool foundAtPaint = kind == CutShort || kind == Empty;
            ASSERT_EQ(form->Label1->isHidden(), !foundAtPaint) << "step " << step;
        } else {
            ASSERT_TRUE(catcher.boxes.empty()) << "step " << step << ": a good picture shows no box";
        }

        const long resident = residentBytes();
        residentMost = std::max(residentMost, resident);
        if (step == WarmUpSteps)
            residentAt1000 = resident;
#ifndef WHEELWORD_UNDER_ASAN
        // Under AddressSanitizer freed memory sits in its quarantine, so the
        // figure says nothing there; LeakSanitizer checks at exit instead.
        if (step <= WarmUpSteps) {
            ASSERT_LE(resident - residentAtStart, WarmUpBound)
                << std::fixed << std::setprecision(2) << "step " << step << ": " << mib(resident) << " MiB resident, " << mib(residentAtStart)
                << " MiB with the window on show";
        } else {
            ASSERT_LE(resident - residentAt1000, SoakBound)
                << std::fixed << std::setprecision(2) << "step " << step << ": " << mib(resident) << " MiB resident, " << mib(residentAt1000)
                << " MiB after step " << WarmUpSteps;
        }
#endif
    }
    std::printf("%d steps in %d spins, %zu error boxes; resident memory with the window on show: %.2f MiB, after "
                "step 1000: %.2f MiB, after step 10000: %.2f MiB, at most %.2f MiB\n",
                Steps, spins, faults, mib(residentAtStart), mib(residentAt1000), mib(residentBytes()),
                mib(residentMost));
    EXPECT_EQ(faults, size_t(Steps / 10));
    EXPECT_GT(spins, Steps / 10);
}
