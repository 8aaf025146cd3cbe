/*
 * Draws test pictures, compresses them with libjpeg, and decodes them with libjpeg again for the
 * pixels a test should expect. Fixed seeds make the pictures the same on each run. encode turns
 * its options into libjpeg settings, with a scan script where they ask for one; reference decodes
 * to packed RGB and repacks that as RGB32. withFrameSize edits finished JPEG bytes without
 * decoding them.
 */
#include "jpegfixtures.h"

#include "jpegerrors.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cstdlib>
#include <vector>

namespace JpegFixtures {

QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator noise(20240601);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(noise.bounded(24));
            // Red and green wrap past 255, which cuts hard edges into the gradients: at width 64
            // and x 63 the ramp is 251, and noise of 23 makes 274, stored as 18. Blue peaks at 127
            // + 23 = 150 and needs no wrap.
            row[x] = qRgb((x * 255 / width + n) % 256, (y * 255 / height + n) % 256, ((x ^ y) & 0x7f) + n);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 40));
    painter.drawEllipse(QRect(width / 8, height / 8, width / 2, height / 2));
    painter.fillRect(QRect(width / 2, height / 2, width / 3, height / 3), QColor(20, 160, 60));
    return image;
}

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    return image;
}

QImage flat(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 200));
    return image;
}

namespace {

// Holds for 1 to 190 scans: past that a component would get more than 63 bands and run out of
// coefficients.
std::vector<jpeg_scan_info> scanScript(int scans)
{
    // A DC scan for all three components, then the AC coefficients 1 to 63
    // of each component in bands, one band a scan.
    std::vector<jpeg_scan_info> script;
    jpeg_scan_info dc {};
    dc.comps_in_scan = 3;
    for (int c = 0; c < 3; ++c)
        dc.component_index[c] = c;
    script.push_back(dc);
    const int acScans = scans - 1;
    for (int c = 0; c < 3; ++c) {
        // The remainder goes to the first components: 100 AC scans make 34, 33 and 33 bands.
        const int bands = acScans / 3 + (c < acScans % 3 ? 1 : 0);
        int start = 1;
        for (int b = 0; b < bands; ++b) {
            // Each band is one coefficient, but the last takes the rest: 33 bands cover 1 to 32
            // singly, then 33 to 63.
            const int end = b == bands - 1 ? 63 : start;
            jpeg_scan_info ac {};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = start;
            ac.Se = end;
            script.push_back(ac);
            start = end + 1;
        }
    }
    return script;
}

std::vector<jpeg_scan_info> refinementScript(int bits)
{
    std::vector<jpeg_scan_info> script;
    // The high bits first, then one bit a scan down to bit 0.
    for (int scan = 0; scan <= bits; ++scan) {
        // A refinement scan goes on from the bit where the one before stopped, so Ah is the
        // previous Al. With 10 bits, Ah and Al run 0 and 10, 10 and 9, down to 1 and 0: 11 rounds
        // of four scans, 44 in all.
        const int ah = scan == 0 ? 0 : bits - scan + 1;
        const int al = bits - scan;
        jpeg_scan_info dc {};
        dc.comps_in_scan = 3;
        for (int c = 0; c < 3; ++c)
            dc.component_index[c] = c;
        dc.Ah = ah;
        dc.Al = al;
        script.push_back(dc);
        for (int c = 0; c < 3; ++c) {
            jpeg_scan_info ac {};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = 1;
            ac.Se = 63;
            ac.Ah = ah;
            ac.Al = al;
            script.push_back(ac);
        }
    }
    return script;
}

} // namespace

QByteArray encode(const QImage &source, const Options &options)
{
    const QImage image = source.convertToFormat(options.grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // As buffer is null, libjpeg allocates the output with malloc and sets both variables by the
    // time compression finishes; freeing it is left to the caller.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = options.grayscale ? 1 : 4;
    // On a little-endian machine RGB32 lies in memory as B, G, R and an unused byte, so rows go in
    // as they are.
    cinfo.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    // The defaults depend on in_color_space and overwrite sampling factors, restart interval and
    // scan script, so the first is set before this call and the others after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (!options.grayscale) {
        cinfo.comp_info[0].h_samp_factor = options.lumaH;
        cinfo.comp_info[0].v_samp_factor = options.lumaV;
    }
    // cinfo keeps a pointer into script, so it must live until compression has finished.
    std::vector<jpeg_scan_info> script;
    cinfo.optimize_coding = options.optimise ? TRUE : FALSE;
    cinfo.restart_interval = unsigned(options.restartInterval);
    if (options.scans > 0 || options.refinedBits > 0) {
        script = options.scans > 0 ? scanScript(options.scans) : refinementScript(options.refinedBits);
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    } else if (options.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return data;
}

namespace {

// Fills rows (RGB, 3 bytes a pixel); returns false if libjpeg gave up.
bool decodeRgb(const QByteArray &data, std::vector<unsigned char> *rgb, int *width, int *height)
{
    jpeg_decompress_struct cinfo {};
    JpegErrors errors;
    cinfo.err = errors.manager();
    const int failure = errors.run([&] {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), (unsigned long)data.size());
        jpeg_read_header(&cinfo, TRUE);
        // Reading the header puts a default here and starting the decoder fixes the output format,
        // so this belongs between the two. Grey pictures then come out as three equal bytes.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        *width = int(cinfo.output_width);
        *height = int(cinfo.output_height);
        rgb->resize(size_t(*width) * size_t(*height) * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = rgb->data() + size_t(cinfo.output_scanline) * size_t(*width) * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    });
    jpeg_destroy_decompress(&cinfo);
    return failure == 0;
}

} // namespace

QImage reference(const QByteArray &data)
{
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!decodeRgb(data, &rgb, &width, &height))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const unsigned char *in = rgb.data() + size_t(y) * size_t(width) * 3;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
    }
    return image;
}

QByteArray withFrameSize(QByteArray data, int width, int height)
{
    qsizetype sof = data.indexOf("\xff\xc0");
    if (sof < 0)
        sof = data.indexOf("\xff\xc2");
    Q_ASSERT(sof >= 0);
    // After the marker come two bytes of length and one of precision, then height before width,
    // high byte first: a height of 4032 is written as 0x0f, 0xc0.
    data[sof + 5] = char(height >> 8);
    data[sof + 6] = char(height & 0xff);
    data[sof + 7] = char(width >> 8);
    data[sof + 8] = char(width & 0xff);
    return data;
}

} // namespace JpegFixtures
