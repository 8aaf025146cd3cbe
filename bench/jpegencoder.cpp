/*
 * Encodes a QImage as JPEG bytes in memory with libjpeg, in the form the encoder's fields ask for.
 * encode sets up the compressor, hands it the scans that script lists, if there are some, and
 * copies the result into a QByteArray. claimingSize works on finished bytes and rewrites the size
 * in the frame header.
 */
#include "jpegencoder.h"

#include <QImage>

#include <cstdio> // before jpeglib.h, which needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// first and last bound the coefficients sent, 0 being DC. low is the bit position this scan stops
// at, and high the one the scan before stopped at, or 0 for a first scan.
jpeg_scan_info scan(int components, int first, int last, int high = 0, int low = 0, int component = 0)
{
    jpeg_scan_info info {};
    info.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        info.component_index[c] = component + c;
    info.Ss = first;
    info.Se = last;
    info.Ah = high;
    info.Al = low;
    return info;
}

std::vector<jpeg_scan_info> script(const JpegEncoder &encoder)
{
    std::vector<jpeg_scan_info> scans;
    if (encoder.scans > 0) {
        scans.push_back(scan(3, 0, 0));
        for (int c = 0; c < 3; ++c) {
            // The scans after the DC scan are shared among the three components, the earlier ones
            // taking the remainder: scans 6 leaves 5, split 2, 2, 1. Component 0 then sends
            // coefficient 1 alone, and 2 to 63 in its last band.
            const int bands = (encoder.scans - 1) / 3 + (c < (encoder.scans - 1) % 3 ? 1 : 0);
            for (int band = 1; band <= bands; ++band)
                scans.push_back(scan(1, band, band == bands ? 63 : band, 0, 0, c));
        }
    }
    for (int bit = encoder.refinedBits; encoder.refinedBits > 0 && bit >= 0; --bit) {
        // With refinedBits 2 the pairs of high and low run 0 and 2, 2 and 1, 1 and 0, so the bits
        // held back at first are sent one by one.
        const int high = bit == encoder.refinedBits ? 0 : bit + 1;
        scans.push_back(scan(3, 0, 0, high, bit));
        for (int c = 0; c < 3; ++c)
            scans.push_back(scan(1, 1, 63, high, bit, c));
    }
    return scans;
}

} // namespace

QByteArray JpegEncoder::encode(const QImage &source) const
{
    const QImage image = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors); // the bench's own pictures: a failure ends the run
    jpeg_create_compress(&cinfo);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = grey ? 1 : 4;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Must follow jpeg_set_defaults, which sets the luma factors to 2; at 1 they match the
    // chroma's, giving 4:4:4.
    if (!grey && fullChroma)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    cinfo.optimize_coding = optimise ? TRUE : FALSE;
    cinfo.restart_interval = unsigned(restartInterval);
    const std::vector<jpeg_scan_info> scans = script(*this);
    if (!scans.empty()) {
        // libjpeg keeps this pointer, so scans must live until the compression finishes.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    unsigned char *bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &bytes, &size);
    std::vector<JSAMPROW> rows;
    for (int y = 0; y < image.height(); ++y)
        rows.push_back(const_cast<JSAMPROW>(image.constScanLine(y)));
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), JDIMENSION(rows.size()));
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    std::free(bytes);
    return data;
}

QByteArray JpegEncoder::claimingSize(QByteArray data, int width, int height)
{
    qsizetype frame = data.indexOf("\xff\xc0");
    if (frame < 0)
        frame = data.indexOf("\xff\xc2");
    const char size[] = {char(height >> 8), char(height), char(width >> 8), char(width)};
    // After the two marker bytes come two of length and one of precision, so the size starts at
    // offset 5, height first, high byte first: 3024 is 0B D0.
    data.replace(frame + 5, 4, size, 4);
    return data;
}
