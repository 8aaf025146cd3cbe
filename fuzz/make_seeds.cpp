// Makes the picture fuzzer's seed corpus with libjpeg's encoder: small JPEG
// files of every kind the loader meets, and a few of them cut short.
//   make_fuzz_seeds <folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

// One seed to encode: its size, the colour space of the raw samples, and a change to the encoder's
// settings. The name becomes the file name and is also how the tables of cut and resized files in
// main refer to it.
struct Kind {
    const char *name;
    int width;
    int height;
    J_COLOR_SPACE input;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    // Called after the defaults and the quality are set and before compression starts, so it can
    // override either. Empty means that the defaults stand.
    std::function<void(jpeg_compress_struct &)> tune;
};

// Gradients, edges and noise, so that every decoder stage has work to do.
Bytes pattern(int width, int height, int components)
{
    // Samples are interleaved, row after row without padding, as jpeg_write_scanlines takes them.
    Bytes pixels(std::size_t(width) * std::size_t(height) * std::size_t(components));
    // A fixed start makes each picture come out the same on every run; the unsigned arithmetic
    // below wraps by definition.
    unsigned noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                noise = noise * 1103515245u + 12345u;
                // A chequerboard of 8 x 8 squares, the size of a JPEG block, lifts every other
                // square by 60.
                const int edge = (x / 8 + y / 8) % 2 ? 60 : 0;
                // The slopes differ by component, and the top four bits of noise add 0 to 15. In a
                // 48 x 32 picture at x 24, y 16, component 0 gets 127 + 381 + 60 = 568 plus noise,
                // which modulo 256 is 56 to 71.
                const int value = (x * 255 / width * (c + 1) + y * 255 / height * (3 - c % 3) + edge
                                   + int(noise >> 28)) % 256;
                pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(components)
                       + std::size_t(c)] = static_cast<unsigned char>(value);
            }
    return pixels;
}

// Factors are relative to the largest, so giving the first component h x v and the others 1 x 1
// stores the others at 1/h of the width and 1/v of the height. It must run after
// jpeg_set_defaults, which fills in comp_info and num_components.
void sampling(jpeg_compress_struct &cinfo, int h, int v)
{
    cinfo.comp_info[0].h_samp_factor = h;
    cinfo.comp_info[0].v_samp_factor = v;
    for (int c = 1; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
}

Bytes encode(const Kind &kind)
{
    // This has to agree with in_color_space, and it also sets the length of a row in the sample
    // buffer.
    const int components = kind.input == JCS_GRAYSCALE ? 1 : kind.input == JCS_CMYK ? 4 : 3;
    const Bytes pixels = pattern(kind.width, kind.height, components);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors); // a failure here is a bug of this tool: libjpeg exits
    jpeg_create_compress(&cinfo);
    // Null and 0 make libjpeg allocate the output itself and grow it as needed. Both variables
    // have their final values only after jpeg_finish_compress.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(kind.width);
    cinfo.image_height = JDIMENSION(kind.height);
    cinfo.input_components = components;
    cinfo.in_color_space = kind.input;
    // The defaults depend on the input colour space, so it is set above; the quality call then
    // scales the tables made here.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (kind.tune)
        kind.tune(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(kind.width) * std::size_t(components);
    // libjpeg advances next_scanline itself with each row written.
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast only meets libjpeg's non-const parameter type; the encoder reads the row and
        // does not write to it.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + std::size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor leaves the output buffer alone: it belongs to the caller, who
    // copies it and releases it with free.
    Bytes data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

void save(const std::filesystem::path &file, const Bytes &data)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
    // A file that could not be opened leaves the stream failed, so this one check covers opening
    // as well as writing.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Successive approximation over 3 components: every coefficient in 11 bits
// of scans, 44 scans, each AC scan over all 63 coefficients.
const std::vector<jpeg_scan_info> &refinementScript()
{
    // Built once and kept for the whole run, because the encoder is given a pointer into this
    // vector rather than a copy.
    static const std::vector<jpeg_scan_info> script = [] {
        std::vector<jpeg_scan_info> scans;
        constexpr int bits = 10;
        for (int scan = 0; scan <= bits; ++scan) {
            jpeg_scan_info dc {};
            dc.comps_in_scan = 3;
            for (int c = 0; c < 3; ++c)
                dc.component_index[c] = c;
            // Each pass's Ah has to equal the Al of the pass before: 0 and 10 first, then 10 and
            // 9, down to 1 and 0, where the last bit is sent.
            dc.Ah = scan == 0 ? 0 : bits - scan + 1;
            dc.Al = bits - scan;
            scans.push_back(dc);
            for (int c = 0; c < 3; ++c) {
                // The copy keeps the pass's Ah and Al. The DC scan may hold all three components,
                // but a progressive AC scan may hold only one, hence three of them, each after the
                // DC scan of its pass.
                jpeg_scan_info ac = dc;
                ac.comps_in_scan = 1;
                ac.component_index[0] = c;
                ac.Ss = 1;
                ac.Se = 63;
                scans.push_back(ac);
            }
        }
        return scans;
    }();
    return script;
}

// The frame header claiming another size: a small file that makes the
// decoder walk a photo's blocks, reaching the caps without megabytes.
Bytes withFrameSize(Bytes data, int width, int height)
{
    // Starts after the two-byte SOI marker. The three codes are the baseline, extended and
    // progressive Huffman frames, so an arithmetic-coded file ends in the exception.
    for (std::size_t i = 2; i + 8 < data.size(); ++i)
        if (data[i] == 0xff && (data[i + 1] == 0xc0 || data[i + 1] == 0xc1 || data[i + 1] == 0xc2)) {
            // After the marker come two bytes of length and one of precision, then height and
            // width, high byte first: 3024 is 0x0b, 0xd0 and 4032 is 0x0f, 0xc0. Each must fit in
            // 16 bits. The scan data stays that of the small picture.
            data[i + 5] = static_cast<unsigned char>(height >> 8);
            data[i + 6] = static_cast<unsigned char>(height);
            data[i + 7] = static_cast<unsigned char>(width >> 8);
            data[i + 8] = static_cast<unsigned char>(width);
            return data;
        }
    throw std::runtime_error("no frame header");
}

// Where the first scan's data starts: just after the first SOS segment.
std::size_t afterFirstScanHeader(const Bytes &data)
{
    for (std::size_t i = 2; i + 3 < data.size(); ++i)
        if (data[i] == 0xff && data[i + 1] == 0xda)
            return i + 2 + (std::size_t(data[i + 2]) << 8 | data[i + 3]);
    // The segment's length counts its own two bytes but not the marker, so a one-component header
    // of length 8 ends at i + 10. Without a scan the whole size is returned, and a cut there
    // removes nothing.
    return data.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);

    // Where an entry makes several calls, the sampling is set before the scan script. Renaming an
    // entry means renaming it in the two tables below as well: a name that matches nothing there
    // writes no file and raises no error.
    const std::vector<Kind> kinds = {
        {"baseline-420", 48, 32, JCS_RGB, {}},  // libjpeg's defaults: 4:2:0, standard tables
        {"baseline-444", 48, 32, JCS_RGB, [](auto &c) { sampling(c, 1, 1); }},
        {"baseline-422", 40, 24, JCS_RGB, [](auto &c) { sampling(c, 2, 1); }},
        {"baseline-440", 24, 40, JCS_RGB, [](auto &c) { sampling(c, 1, 2); }},
        {"baseline-411", 64, 16, JCS_RGB, [](auto &c) { sampling(c, 4, 1); }},
        {"odd-size-17x9", 17, 9, JCS_RGB, {}},
        {"one-pixel", 1, 1, JCS_RGB, {}},
        {"larger-200x150", 200, 150, JCS_RGB, [](auto &c) { jpeg_set_quality(&c, 30, TRUE); }},
        {"quality-100", 32, 32, JCS_RGB, [](auto &c) { jpeg_set_quality(&c, 100, TRUE); }},
        {"greyscale", 48, 32, JCS_GRAYSCALE, {}},
        {"progressive-420", 48, 32, JCS_RGB, [](auto &c) { jpeg_simple_progression(&c); }},
        {"progressive-444", 48, 32, JCS_RGB, [](auto &c) { sampling(c, 1, 1); jpeg_simple_progression(&c); }},
        {"progressive-greyscale", 48, 32, JCS_GRAYSCALE, [](auto &c) { jpeg_simple_progression(&c); }},
        {"restart-every-mcu", 48, 32, JCS_RGB, [](auto &c) { c.restart_interval = 1; }},
        {"restart-every-row", 64, 48, JCS_RGB, [](auto &c) { c.restart_in_rows = 1; }},
        {"restart-progressive", 48, 32, JCS_RGB, [](auto &c) { c.restart_interval = 2; jpeg_simple_progression(&c); }},
        {"arithmetic", 48, 32, JCS_RGB, [](auto &c) { c.arith_code = TRUE; }},
        {"arithmetic-progressive", 48, 32, JCS_RGB, [](auto &c) { c.arith_code = TRUE; jpeg_simple_progression(&c); }},
        {"arithmetic-greyscale", 48, 32, JCS_GRAYSCALE, [](auto &c) { c.arith_code = TRUE; }},
        {"arithmetic-restart", 48, 32, JCS_RGB, [](auto &c) { c.arith_code = TRUE; c.restart_interval = 3; }},
        {"cmyk", 32, 24, JCS_CMYK, {}},                                  // Adobe marker, CMYK as written
        {"ycck", 32, 24, JCS_CMYK, [](auto &c) { jpeg_set_colorspace(&c, JCS_YCCK); }},
        {"optimised-huffman", 48, 32, JCS_RGB, [](auto &c) { c.optimize_coding = TRUE; }},
        {"optimised-greyscale", 48, 32, JCS_GRAYSCALE, [](auto &c) { c.optimize_coding = TRUE; }},
        {"rgb-without-ycc", 32, 24, JCS_RGB, [](auto &c) { jpeg_set_colorspace(&c, JCS_RGB); }},
        {"smoothed", 48, 32, JCS_RGB, [](auto &c) { c.smoothing_factor = 50; }},
        {"refinement-444", 16, 16, JCS_RGB, [](auto &c) {
             sampling(c, 1, 1);
             c.scan_info = refinementScript().data();
             // A scan script replaces libjpeg's default single scan; the pointer and the count
             // must come from the same vector.
             c.num_scans = int(refinementScript().size());
         }},
    };

    int written = 0;
    try {
        for (const Kind &kind : kinds) {
            const Bytes data = encode(kind);
            save(folder / (std::string(kind.name) + ".jpg"), data);
            ++written;
        }
        // Cut short: the data ends in the middle of a scan, right after the
        // first scan's header, or in the middle of the header itself.
        const struct {
            const char *kind;
            const char *name;
            // Given the complete file, returns how many of its first bytes to keep.
            std::function<std::size_t(const Bytes &)> keep;
        } cuts[] = {
            {"baseline-420", "cut-baseline-half", [](const Bytes &d) { return d.size() / 2; }},
            {"progressive-420", "cut-progressive-third", [](const Bytes &d) { return d.size() / 3; }},
            {"arithmetic", "cut-arithmetic-two-thirds", [](const Bytes &d) { return d.size() * 2 / 3; }},
            {"greyscale", "cut-after-scan-header", afterFirstScanHeader},
            {"baseline-444", "cut-in-header", [](const Bytes &d) { return std::min<std::size_t>(d.size(), 100); }},
            {"restart-every-mcu", "cut-restart-half", [](const Bytes &d) { return d.size() / 2; }},
        };
        for (const auto &cut : cuts) {
            for (const Kind &kind : kinds)
                if (std::string(kind.name) == cut.kind) {
                    Bytes data = encode(kind);
                    // The length is worked out from the full data before resize shortens it.
                    data.resize(cut.keep(data));
                    save(folder / (std::string(cut.name) + ".jpg"), data);
                    ++written;
                }
        }
        // Small files that declare large sizes, at the caps and past them:
        // a photo's coefficients (the memory cap), more than fit, the most
        // pixels a greyscale progressive or a single-scan picture may have,
        // and scans of more work than the work cap allows.
        const struct {
            const char *kind;
            const char *name;
            // The size written into the header, not the size encoded. 5000 x 5000 is 25,000,000
            // pixels, and 34600 x 721 comes just below it at 24,946,600.
            int width;
            int height;
        } declared[] = {
            {"progressive-444", "declared-4032x3024-progressive-444", 4032, 3024},
            {"progressive-444", "declared-4200x3200-progressive-444", 4200, 3200},
            {"progressive-greyscale", "declared-5000x5000-progressive-greyscale", 5000, 5000},
            {"baseline-420", "declared-34600x721-baseline", 34600, 721},
            {"refinement-444", "declared-4032x3024-refinement", 4032, 3024},
        };
        for (const auto &large : declared)
            for (const Kind &kind : kinds)
                if (std::string(kind.name) == large.kind) {
                    save(folder / (std::string(large.name) + ".jpg"), withFrameSize(encode(kind), large.width, large.height));
                    ++written;
                }
    } catch (const std::exception &e) {
        // Any failure ends the run with exit code 1, leaving the files already written in place;
        // wrong usage gives 2.
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    // With every name matched the count is 27 kinds + 6 cuts + 5 declared sizes = 38.
    std::printf("%d seed files in %s\n", written, folder.c_str());
    return 0;
}
