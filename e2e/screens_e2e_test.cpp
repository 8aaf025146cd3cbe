#include "gameprocess.h"
#include "virtualdisplay.h"
#include "windowmanager.h"
#include "xscreen.h"

#include <QGuiApplication>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

QString program(int edition)
{
    return QStringLiteral(WHEELWORD_PROGRAM_DIR "/wheelword%1").arg(edition);
}

QByteArray run(const QString &displayName, const QString &command, const QStringList &arguments,
               const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    process.setProcessEnvironment(environment);
    process.start(command, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

// The window's frame as the X server and the window manager tell it:
// xwininfo gives the inside, _NET_FRAME_EXTENTS the frame around it.
struct Frame {
    QRect inside;
    QMargins extents;
    QRect outside() const { return inside.marginsAdded(extents); }
};

std::optional<Frame> frameOf(const QString &displayName, const QString &title)
{
    const QString info = QString::fromLocal8Bit(run(displayName, QStringLiteral("xwininfo"), {QStringLiteral("-name"), title}));
    auto field = [&](const char *name) -> std::optional<int> {
        const auto match = QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    const QString extents = QString::fromLocal8Bit(
        run(displayName, QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("_NET_FRAME_EXTENTS")}));
    // left, right, top, bottom
    const auto numbers = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!x || !y || !width || !height || !numbers.hasMatch())
        return std::nullopt;
    return Frame{QRect(*x, *y, *width, *height), QMargins(numbers.captured(1).toInt(), numbers.captured(3).toInt(),
                                                          numbers.captured(2).toInt(), numbers.captured(4).toInt())};
}

struct ScreenRow {
    int dpi;             // Xft.dpi: 96 is 100 %
    double scale;        // the scale the window is drawn at
    QPoint edition3;     // where the frame's top-left corner stands
    QPoint edition5;
};

const QPoint designed3(200, 147);
const QPoint designed5(269, 54);

// One screen size on Xvfb under openbox; -noreset keeps the desktop's scale
// that xrdb sets after xrdb has gone.
class ScreensOnX : public testing::Test {
protected:
    void checkRows(QSize size, const std::vector<ScreenRow> &rows)
    {
        VirtualDisplay display(size, {QStringLiteral("-noreset")});
        WindowManager windowManager(display.name());
        const QRect screen(QPoint(0, 0), size);
        for (const ScreenRow &row : rows) {
            run(display.name(), QStringLiteral("xrdb"), {QStringLiteral("-merge")},
                QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(row.dpi) + '\n');
            for (const auto &[edition, place] : {std::pair{3, row.edition3}, std::pair{5, row.edition5}}) {
                SCOPED_TRACE(QStringLiteral("%1x%2 at %3 dpi, edition %4")
                                 .arg(size.width()).arg(size.height()).arg(row.dpi).arg(edition).toStdString());
                GameProcess game(program(edition), display.name(), GameProcess::CopyOfPictures);
                const QSize inside(std::lround(972 * row.scale), std::lround(721 * row.scale));
                std::optional<Frame> frame;
                // Framed, and at rest where the game puts it.
                const bool placed = waitUntil([&] {
                    frame = frameOf(display.name(), QStringLiteral("Form1"));
                    return frame && frame->inside.size() == inside && frame->outside().topLeft() == place;
                }, 20s);
                ASSERT_TRUE(frame.has_value()) << "no framed window";
                EXPECT_TRUE(placed);
                EXPECT_EQ(frame->inside.size(), inside) << "the scale";
                EXPECT_EQ(frame->outside().topLeft(), place);
                EXPECT_TRUE(screen.contains(frame->outside()))
                    << "the frame " << frame->outside().x() << "," << frame->outside().y() << " "
                    << frame->outside().width() << "x" << frame->outside().height() << " is off the screen";
            }
        }
    }
};

} // namespace

// Where the frame fits at the desktop's scale it is drawn so, at its
// designed place; 150 % and 200 % do not fit 1080 rows, and the window is
// drawn at 125 %.
TEST_F(ScreensOnX, FullHd)
{
    checkRows({1920, 1080}, {
        {96, 1.0, designed3, designed5},
        {120, 1.25, designed3, designed5},
        {144, 1.25, designed3, designed5},
        {192, 1.25, designed3, designed5},
    });
}

// A 742 px high frame fits 768 rows once it moves up from its designed place.
TEST_F(ScreensOnX, Laptop1366)
{
    checkRows({1366, 768}, {{96, 1.0, {200, 26}, {269, 26}}});
}

TEST_F(ScreensOnX, Qhd)
{
    checkRows({2560, 1440}, {{144, 1.5, designed3, designed5}});
}

TEST_F(ScreensOnX, UltraHd)
{
    checkRows({3840, 2160}, {
        {144, 1.5, designed3, designed5},
        {192, 2.0, designed3, designed5},
    });
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
