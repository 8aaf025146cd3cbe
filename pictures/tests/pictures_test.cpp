#include "jpegerrors.h"
#include "jpegfixtures.h"
#include "jpegpicture.h"
#include "pictureerror.h"
#include "picturecontrol.h"
#include "picturefile.h"
#include "pictureloader.h"
#include "unprivilegedrun.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <jerror.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace JpegFixtures;

namespace {

constexpr QSize ControlSize(972, 721);
const QColor Background(212, 208, 200);

std::string jpegError(int code)
{
    return "JPEG error #" + std::to_string(code);
}

// Counts the pixels of a shot of the control that differ from picture at
// the top-left corner and the background elsewhere.
int mismatches(const QImage &shot, const QImage &picture, QColor background, std::string *first)
{
    int count = 0;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool onPicture = x < picture.width() && y < picture.height();
            const QRgb want = onPicture ? picture.pixel(x, y) : background.rgb();
            if (qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) != (want | 0xff000000u)) {
                if (count++ == 0)
                    *first = "first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return count;
}

class PictureFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(folder.path());
        control.resize(ControlSize);
        QPalette palette = control.palette();
        palette.setColor(QPalette::Window, Background);
        control.setPalette(palette);
    }

    void TearDown() override { QDir::setCurrent(previousDirectory); }

    // Writes data to name in the folder; returns the name.
    std::string write(const std::string &name, const QByteArray &data)
    {
        QFile file(QString::fromStdString(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return name;
    }

    std::string fullPath(const std::string &name) const
    {
        return (QDir::currentPath() + "/").toStdString() + name;
    }

    const JpegPicture *shown() const { return dynamic_cast<const JpegPicture *>(control.picture()); }

    QImage shot() { return control.grab().toImage(); }

    void expectShows(const QImage &picture, const char *what)
    {
        std::string first;
        EXPECT_EQ(mismatches(shot(), picture, Background, &first), 0) << what << ": " << first;
    }

    QTemporaryDir folder;
    QString previousDirectory;
    PictureControl control;
};

struct FixtureCase {
    const char *name;
    QSize size;
    Options options;
};

const FixtureCase Fixtures[] = {
    {"baseline colour", {64, 48}, {}},
    {"progressive", {64, 48}, {.progressive = true}},
    {"greyscale", {40, 30}, {.grayscale = true}},
    {"greyscale progressive", {40, 30}, {.grayscale = true, .progressive = true}},
    {"larger than the control", {1100, 800}, {}},
    {"larger than the control, progressive", {1100, 800}, {.progressive = true}},
    {"larger than the control, greyscale", {1000, 760}, {.grayscale = true}},
    {"larger than the control, greyscale progressive", {1000, 760}, {.grayscale = true, .progressive = true}},
    {"larger than the control, 4:4:4", {1300, 900}, {.lumaH = 1, .lumaV = 1}},
    {"larger than the control, 4:2:2", {1290, 740}, {.lumaH = 2, .lumaV = 1}},
    {"one column and one row more than the control", {973, 722}, {}},
    {"as large as the control", {972, 721}, {}},
    {"wide and low", {2500, 100}, {}},
    {"narrow and tall", {500, 2000}, {.progressive = true}},
    {"100 scans, the most allowed", {16, 16}, {.scans = JpegPicture::MaxScans}},
};

} // namespace

// Loading reads the header facts, from a file or from memory.
TEST_F(PictureFolder, LoadReadsHeaderFactsOnly)
{
    for (const FixtureCase &c : Fixtures) {
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), c.options);
        const bool multiScan = c.options.progressive || c.options.scans > 0;
        std::unique_ptr<Picture> loaded = PictureLoader::loadFromFile(write("picture.jpg", data));
        const JpegPicture memory(data);
        for (const JpegPicture *picture : {dynamic_cast<const JpegPicture *>(loaded.get()), &memory}) {
            ASSERT_NE(picture, nullptr) << c.name;
            EXPECT_EQ(picture->width(), c.size.width()) << c.name;
            EXPECT_EQ(picture->height(), c.size.height()) << c.name;
            EXPECT_EQ(picture->size(), c.size) << c.name;
            EXPECT_EQ(picture->isGrayscale(), c.options.grayscale) << c.name;
            EXPECT_EQ(picture->isProgressive(), multiScan) << c.name;
        }
    }
}

// The control paints libjpeg's pixels unscaled at its top-left corner, cut off
// at its edges, over the window background, at its first paint and at the
// ones after it.
TEST_F(PictureFolder, PaintsLibjpegsPixels)
{
    for (const FixtureCase &c : Fixtures) {
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), c.options);
        const QImage expected = reference(data);
        ASSERT_FALSE(expected.isNull()) << c.name;
        control.showPicture(write("picture.jpg", data));
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(shown()->shownRect(), QRect(QPoint(0, 0), c.size.boundedTo(ControlSize))) << c.name;
        for (int paint = 0; paint < 3; ++paint)
            expectShows(expected, c.name);
        EXPECT_FALSE(shown()->drawError().has_value()) << c.name;
    }
}

// Every load reads and decodes its file anew: the same path loaded again
// after the file changed on disk shows the new pixels.
TEST_F(PictureFolder, SamePathLoadedAgainShowsTheFileAsItIsNow)
{
    const QByteArray first = encode(pattern(64, 48));
    const QByteArray second = encode(flat(64, 48));
    const std::string path = write("plus.jpg", first);
    control.showPicture(path);
    expectShows(reference(first), "the first file");
    write(path, second);
    control.showPicture(path);
    expectShows(reference(second), "the file as it is now");
}

// The loader goes by the extension after the file name's last dot, in any case.
TEST_F(PictureFolder, ExtensionChoosesTheJpegPictureInAnyCase)
{
    const QByteArray data = encode(pattern(8, 8));
    ASSERT_TRUE(QDir().mkdir("folder.png"));
    for (const char *name : {"a.jpg", "b.JPG", "c.JpEg", "d.jpeg", "e.png.jpg", "folder.png/f.Jpg"}) {
        std::unique_ptr<Picture> picture = PictureLoader::loadFromFile(write(name, data));
        EXPECT_NE(dynamic_cast<JpegPicture *>(picture.get()), nullptr) << name;
    }
}

struct FailureCase {
    const char *path;
    std::function<std::string(const std::string &full)> message;
};

// Files that cannot be shown give their exact message, and the picture on
// show stays, still painted as before.
TEST_F(PictureFolder, FailedLoadsGiveTheirMessageAndKeepThePicture)
{
    const QByteArray good = encode(pattern(64, 48));
    QImage png(16, 16, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save("png.jpg", "PNG"));
    ASSERT_TRUE(QDir().mkdir("plus.jpg"));
    ASSERT_EQ(::mkfifo("fifo.jpg", 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", "zero.jpg"), 0);
    ASSERT_EQ(::truncate(write("huge.jpg", good).c_str(), PictureFile::MaxBytes + 1), 0);
    const QByteArray goodProgressive = encode(pattern(64, 48), {.progressive = true});
    write("wide.jpg", withFrameSize(good, int(JpegPicture::MaxPixels / 721 + 1), 721));
    write("big.jpg", withFrameSize(goodProgressive, 5000, int(JpegPicture::MaxPixels / 5000 + 1)));
    write("endless.jpg", withFrameSize(good, 65535, 65535));
    write("picture.png", good);
    write("nodot", good);

    const auto cannotOpen = [](const char *reason) {
        return [reason](const std::string &full) { return "Cannot open file \"" + full + "\". " + reason; };
    };
    const auto fixed = [](std::string message) { return [message](const std::string &) { return message; }; };
    const FailureCase cases[] = {
        {"baraban/plus.jpg", cannotOpen("No such file or directory")},
        {"plus.jpg", cannotOpen("Is a directory")},
        {"fifo.jpg", cannotOpen("Not a regular file")},
        {"zero.jpg", cannotOpen("Not a regular file")},
        {"huge.jpg", cannotOpen("File too large")},
        {"png.jpg", fixed(jpegError(JERR_NO_SOI))},
        {"wide.jpg", fixed(jpegError(JERR_IMAGE_TOO_BIG))},
        {"big.jpg", fixed(jpegError(JERR_IMAGE_TOO_BIG))},
        {"endless.jpg", fixed(jpegError(JERR_IMAGE_TOO_BIG))},
        {"picture.png", fixed("Unknown picture file extension (.png)")},
        {"nodot", fixed("Unknown picture file extension ()")},
        {"baraban.d/plus", fixed("Unknown picture file extension ()")},
    };

    control.showPicture(write("good.jpg", good));
    const Picture *before = control.picture();
    for (const FailureCase &c : cases) {
        const std::string expected = c.message(fullPath(c.path));
        try {
            control.showPicture(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const PictureError &error) {
            EXPECT_EQ(error.what(), expected) << c.path;
        }
        EXPECT_EQ(control.picture(), before) << c.path;
    }
    expectShows(reference(good), "the picture shown before the failures");

    // An absolute path is shown as given.
    const std::string absolute = fullPath("missing/plus.jpg");
    EXPECT_THROW({
        try {
            control.showPicture(absolute);
        } catch (const PictureError &error) {
            EXPECT_EQ(error.what(), "Cannot open file \"" + absolute + "\". No such file or directory");
            throw;
        }
    }, PictureError);
}

// Pictures just inside the caps decode in full: a flood of 100 scans over as
// large a picture as the memory cap lets through, and dense refinement scans
// just under the work cap.
TEST_F(PictureFolder, PicturesWithinTheCapsDecode)
{
    const QByteArray cases[] = {
        encode(flat(4032, 3024), {.scans = JpegPicture::MaxScans, .lumaH = 1, .lumaV = 1}),
        encode(noise(1800, 1800), {.refinedBits = 10, .quality = 100, .lumaH = 1, .lumaV = 1}),
    };
    for (const QByteArray &data : cases) {
        control.showPicture(write("capped.jpg", data));
        expectShows(reference(data), "within the caps");
        EXPECT_FALSE(shown()->drawError().has_value()) << shown()->drawError().value_or("");
    }
}

struct PhotoCase {
    const char *name;
    QSize size;
    Options options;
};

// What cameras, phones and editors write, at the largest size the game
// promises to show.
const PhotoCase Photos[] = {
    {"progressive 4:2:0", {4032, 3024}, {.progressive = true, .quality = 95}},
    {"progressive 4:4:4, quality 100, optimised", {4032, 3024},
     {.progressive = true, .quality = 100, .lumaH = 1, .lumaV = 1, .optimise = true}},
    {"progressive 4:2:2, portrait", {3024, 4032}, {.progressive = true, .lumaH = 2, .lumaV = 1}},
    {"greyscale progressive", {4032, 3024}, {.grayscale = true, .progressive = true}},
    {"baseline 4:2:0 with restart markers", {4032, 3024}, {.restartInterval = 4}},
};

// A photo shows libjpeg's own pixels of its shown part, cut at the control's
// edges, at its first paint and the one after it.
TEST_F(PictureFolder, PhotosAtTheLargestSizeShowPixelExact)
{
    for (const PhotoCase &c : Photos) {
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), c.options);
        ASSERT_LE(data.size(), PictureFile::MaxBytes) << c.name;
        const QImage expected = reference(data);
        ASSERT_FALSE(expected.isNull()) << c.name;
        control.showPicture(write("photo.jpg", data));
        EXPECT_EQ(shown()->size(), c.size) << c.name;
        expectShows(expected, c.name);
        expectShows(expected, c.name);
        EXPECT_FALSE(shown()->drawError().has_value()) << c.name << ": " << shown()->drawError().value_or("");
    }
}

// The pixel cap is inclusive. A single-scan picture is read down to its last
// shown row only, so any height passes at a width that fits the cap with the
// control's 721 rows; a progressive picture counts all of its pixels.
TEST_F(PictureFolder, PixelCapAllowsItsOwnSize)
{
    const int widest = int(JpegPicture::MaxPixels / 721);
    const JpegPicture wide(withFrameSize(encode(pattern(16, 16)), widest, 721));
    EXPECT_EQ(wide.size(), QSize(widest, 721));
    const JpegPicture tall(withFrameSize(encode(pattern(16, 16)), widest, 65500));
    EXPECT_EQ(tall.size(), QSize(widest, 65500));
    const JpegPicture progressive(withFrameSize(encode(pattern(16, 16), {.progressive = true}), 5000,
                                                int(JpegPicture::MaxPixels / 5000)));
    EXPECT_EQ(progressive.size(), QSize(5000, int(JpegPicture::MaxPixels / 5000)));
    EXPECT_TRUE(progressive.isProgressive());
}

// The file size cap is inclusive: a picture file of exactly MaxBytes, its
// JPEG data followed by padding, is read whole and shown.
TEST_F(PictureFolder, FileSizeCapAllowsItsOwnSize)
{
    const QByteArray good = encode(pattern(64, 48));
    const std::string path = write("padded.jpg", good);
    ASSERT_EQ(::truncate(path.c_str(), PictureFile::MaxBytes), 0);
    EXPECT_EQ(PictureFile::read(path).size(), PictureFile::MaxBytes);
    control.showPicture(path);
    expectShows(reference(good), "the padded file");
    EXPECT_EQ(control.picture()->drawError(), std::nullopt);
}

// A picture larger than the control is cut off at the control's edges: the
// header facts are those of the whole file, and the control shows libjpeg's
// own pixels of its top-left part.
TEST_F(PictureFolder, LargerPictureIsCutOffAtTheControlsEdges)
{
    const FixtureCase cases[] = {
        {"photo-shaped baseline", {2016, 1512}, {}},
        {"photo-shaped progressive", {2016, 1512}, {.progressive = true}},
        {"photo-shaped greyscale", {2016, 1512}, {.grayscale = true}},
    };
    for (const FixtureCase &c : cases) {
        const QByteArray data = encode(pattern(c.size.width(), c.size.height()), c.options);
        const QImage whole = reference(data);
        ASSERT_EQ(whole.size(), c.size) << c.name;
        control.showPicture(write("photo.jpg", data));
        ASSERT_NE(shown(), nullptr) << c.name;
        EXPECT_EQ(shown()->size(), c.size) << c.name;
        EXPECT_EQ(shown()->isGrayscale(), c.options.grayscale) << c.name;
        EXPECT_EQ(shown()->isProgressive(), c.options.progressive) << c.name;

        for (int paint = 0; paint < 2; ++paint) {
            const QImage picture = shot().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(picture.size(), ControlSize);
            EXPECT_EQ(picture, whole.copy(QRect(QPoint(0, 0), ControlSize))) << c.name << ", paint " << paint;
        }
        EXPECT_FALSE(shown()->drawError().has_value()) << c.name;
    }
}

// The control paints where it is told and only there: rendered into an image
// at an offset and through a region, at its first paint and later ones,
// every pixel inside is the picture's or the background's and every pixel
// outside is left alone.
TEST_F(PictureFolder, PaintsOnlyTheRegionAskedForAtItsOffset)
{
    const struct {
        const char *name;
        QRegion region;
    } regions[] = {
        {"pieces of rows", QRegion(QRect(0, 0, 300, 200)) + QRect(250, 150, 700, 40) + QRect(880, 600, 92, 121)},
        {"whole rows and pieces", QRegion(QRect(0, 0, 972, 100)) + QRect(0, 100, 450, 40) + QRect(0, 300, 972, 31)
                                      + QRect(100, 600, 872, 121)},
        {"the whole control", QRegion(QRect(QPoint(0, 0), ControlSize))},
    };
    const QByteArray data = encode(pattern(900, 700), {.lumaH = 1, .lumaV = 1});
    const QImage picture = reference(data);
    const QPoint offset(37, 21);
    for (const auto &r : regions)
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            control.showPicture(write("offset.jpg", data));
            for (int paint = 0; paint < 3; ++paint) {
                QImage canvas(1100, 800, format);
                canvas.fill(QColor(255, 0, 255));
                control.render(&canvas, offset, r.region, QWidget::DrawChildren);
                int wrong = 0;
                for (int y = 0; y < canvas.height(); ++y)
                    for (int x = 0; x < canvas.width(); ++x) {
                        const QPoint at = QPoint(x, y) - offset;
                        QRgb want = qRgb(255, 0, 255);
                        if (r.region.contains(at))
                            want = picture.rect().contains(at) ? picture.pixel(at) : Background.rgb();
                        if ((canvas.pixel(x, y) | 0xff000000u) != (want | 0xff000000u) && wrong++ == 0)
                            ADD_FAILURE() << r.name << ", paint " << paint << ", format " << int(format)
                                          << ": first wrong pixel at " << x << "," << y;
                    }
                EXPECT_EQ(wrong, 0) << r.name << ", paint " << paint;
            }
        }
}

// A draw paints the shown part of the picture and nothing else, also into an
// image larger than the control and for pictures wider than it (whose rows
// libjpeg decodes a column past the shown part): at the first draw and later
// ones.
TEST(JpegPictureDraw, PaintsTheShownPartAndNothingElse)
{
    for (const QSize size : {QSize(1000, 760), QSize(973, 721), QSize(900, 700)}) {
        const QByteArray data = encode(pattern(size.width(), size.height()));
        const QImage whole = reference(data);
        JpegPicture picture(data);
        const QPoint at(10, 5);
        const QRect shown(at, size.boundedTo(ControlSize));
        for (int draw = 0; draw < 3; ++draw) {
            QImage canvas(1100, 800, QImage::Format_RGB32);
            canvas.fill(QColor(255, 0, 255));
            {
                QPainter painter(&canvas);
                picture.draw(painter, at);
            }
            int wrong = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const QPoint p(x, y);
                    const QRgb want = shown.contains(p) ? whole.pixel(p - at) : qRgb(255, 0, 255);
                    if ((canvas.pixel(p) | 0xff000000u) != (want | 0xff000000u) && wrong++ == 0)
                        ADD_FAILURE() << size.width() << " x " << size.height() << ", draw " << draw
                                      << ": first wrong pixel at " << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A single-scan picture is read no further than its last shown row: damage
// below it is never seen and never reported.
TEST_F(PictureFolder, DamageBelowTheShownRowsIsNotRead)
{
    const QByteArray data = encode(pattern(1000, 2400));
    const QByteArray cut = data.left(data.size() * 6 / 10);
    QSignalSpy failures(&control, &PictureControl::drawFailed);
    control.showPicture(write("cut.jpg", cut));
    EXPECT_EQ(shot().convertToFormat(QImage::Format_RGB32), reference(data).copy(QRect(QPoint(0, 0), ControlSize)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown()->drawError().has_value());
    EXPECT_EQ(failures.count(), 0);
}

// A file the tests may not read gives the system's reason.
TEST_F(PictureFolder, UnreadableFileGivesPermissionDenied)
{
    if (::geteuid() == 0) {
        // Root reads every file: the same test runs as a user the mode binds.
        const UnprivilegedRun run = UnprivilegedRun::of("PictureFolder.UnreadableFileGivesPermissionDenied");
        EXPECT_EQ(run.status, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test.")) << run.output.toStdString();
        return;
    }
    const std::string path = write("locked.jpg", encode(pattern(8, 8)));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    try {
        control.showPicture(path);
        ADD_FAILURE() << "loaded";
    } catch (const PictureError &error) {
        EXPECT_EQ(error.what(), "Cannot open file \"" + fullPath(path) + "\". Permission denied");
    }
}

// Bytes that are not a marker where a marker should start: libjpeg skips
// them with a warning (JWRN_EXTRANEOUS_DATA) and reads on.
QByteArray extraneousBeforeAMarker()
{
    QByteArray data = encode(pattern(64, 48));
    return data.insert(data.indexOf("\xff\xda"), "\x12\x34\x56");
}

// A restart marker of the wrong number: libjpeg warns (JWRN_MUST_RESYNC) and
// finds its place again.
QByteArray corruptRestartMarker()
{
    QByteArray data = encode(pattern(64, 48), {.restartInterval = 1});
    data[data.indexOf("\xff\xd2") + 1] = char(0xd6);
    return data;
}

QByteArray truncatedBaseline()
{
    const QByteArray data = encode(pattern(64, 48));
    return data.left(data.size() * 6 / 10);
}

struct DamageCase {
    const char *name;
    std::function<QByteArray()> bytes;
    int error;            // 0: libjpeg recovers, no error
    bool greyPicture;     // the failed picture shows as grey
};

// Damage that shows only at the first paint: the picture loads, paints what
// libjpeg decoded (grey where it had nothing), and data that ends early or a
// fatal decoder error is reported once, after the paint, however often the
// control repaints.
TEST_F(PictureFolder, DamageFoundAtFirstPaintIsReportedOnce)
{
    const auto secondScanBroken = [] {
        QByteArray data = encode(pattern(64, 48), {.progressive = true});
        const qsizetype secondScan = data.indexOf("\xff\xda", data.indexOf("\xff\xda") + 2);
        data[secondScan + 5] = char(99); // a component that is not in the frame
        return data;
    };
    const DamageCase cases[] = {
        {"truncated baseline", truncatedBaseline, JWRN_JPEG_EOF, false},
        {"extraneous bytes before a marker", extraneousBeforeAMarker, 0, false},
        {"corrupt restart marker", corruptRestartMarker, 0, false},
        {"progressive cut inside its last scan", [] {
             const QByteArray d = encode(pattern(64, 48), {.progressive = true});
             return d.left(d.lastIndexOf("\xff\xda") + 20);
         }, JWRN_JPEG_EOF, false},
        {"scrambled image data", [] {
             QByteArray d = encode(pattern(64, 48));
             for (qsizetype i = d.size() / 2; i < d.size() / 2 + 40; i += 3)
                 d[i] = char(0x5a);
             return d;
         }, 0, false},
        {"broken second scan header", secondScanBroken, JERR_BAD_COMPONENT_ID, true},
        {"one scan too many", [] { return encode(pattern(16, 16), {.scans = JpegPicture::MaxScans + 1}); }, JERR_BAD_PROGRESSION, true},
        // 44 scans of every coefficient over a 4032 × 3024 frame, the data of
        // 16 × 16: about 450 million units of work, nearly all of them blocks
        // that hold no data.
        {"refinement scans of more work than the cap", [] {
             return withFrameSize(encode(pattern(16, 16), {.refinedBits = 10, .lumaH = 1, .lumaV = 1}), 4032, 3024);
         }, JERR_BAD_PROGRESSION, true},
        // The same scans over 2000 × 2000 pixels of noise: about 210 million.
        {"dense refinement scans of more work than the cap", [] {
             return encode(noise(2000, 2000), {.refinedBits = 10, .quality = 100, .lumaH = 1, .lumaV = 1});
         }, JERR_BAD_PROGRESSION, true},
        // 4200 × 3200 pixels, 4:4:4: 81 MB of coefficients.
        {"progressive coefficients over the memory cap", [] {
             return withFrameSize(encode(pattern(16, 16), {.progressive = true, .lumaH = 1, .lumaV = 1}), 4200, 3200);
         }, JERR_NO_BACKING_STORE, true},
        {"empty file", [] { return QByteArray(); }, JERR_INPUT_EMPTY, false},
    };
    for (const DamageCase &c : cases) {
        const QByteArray data = c.bytes();
        QSignalSpy failures(&control, &PictureControl::drawFailed);
        control.showPicture(write("damaged.jpg", data));
        ASSERT_NE(shown(), nullptr) << c.name;

        QImage expected;
        if (c.greyPicture) {
            expected = QImage(shown()->size(), QImage::Format_RGB32);
            expected.fill(qRgb(128, 128, 128));
        } else if (!data.isEmpty()) {
            expected = reference(data);
            ASSERT_FALSE(expected.isNull()) << c.name;
        }
        expectShows(expected, c.name);
        EXPECT_EQ(failures.count(), 0) << c.name << ": reported inside the paint";
        // Painted again, the same pixels.
        expectShows(expected, c.name);

        if (c.error == 0) {
            EXPECT_FALSE(shown()->drawError().has_value()) << c.name << ": " << shown()->drawError().value_or("");
            QCoreApplication::processEvents();
            EXPECT_EQ(failures.count(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(shown()->drawError(), jpegError(c.error)) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return failures.count() > 0; }, 10000)) << c.name;
        shot();
        QCoreApplication::processEvents();
        ASSERT_EQ(failures.count(), 1) << c.name;
        EXPECT_EQ(failures.at(0).at(0).toString().toStdString(), jpegError(c.error)) << c.name;
    }
}

// Of libjpeg's warnings, only its running out of data counts as the data
// ending early: the other damage it warns of and reads past is no failure.
TEST(JpegErrors, OnlyRunningOutOfDataCountsAsEndingEarly)
{
    const struct {
        const char *name;
        QByteArray data;
        bool endedEarly;
    } cases[] = {
        {"extraneous bytes before a marker", extraneousBeforeAMarker(), false},
        {"corrupt restart marker", corruptRestartMarker(), false},
        {"truncated baseline", truncatedBaseline(), true},
    };
    for (const auto &c : cases) {
        jpeg_decompress_struct cinfo {};
        JpegErrors errors;
        cinfo.err = errors.manager();
        JSAMPROW row = nullptr;
        std::vector<unsigned char> line;
        const int code = errors.run([&] {
            jpeg_create_decompress(&cinfo);
            jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(c.data.constData()), (unsigned long)c.data.size());
            jpeg_read_header(&cinfo, TRUE);
            jpeg_start_decompress(&cinfo);
            line.resize(std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components));
            row = line.data();
            while (cinfo.output_scanline < cinfo.output_height)
                jpeg_read_scanlines(&cinfo, &row, 1);
        });
        jpeg_destroy_decompress(&cinfo);
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_GT(errors.warnings(), 0) << c.name << ": libjpeg no longer warns of this damage";
        EXPECT_EQ(errors.dataEndedEarly(), c.endedEarly) << c.name;
    }
}

// Libjpeg's truncated data really is the grey a failed picture uses.
TEST(JpegFixture, TruncationFillsWithMidGrey)
{
    const QByteArray data = encode(pattern(64, 48));
    const QImage truncated = reference(data.left(data.size() / 2));
    EXPECT_EQ(truncated.pixel(63, 47), qRgb(128, 128, 128));
}
