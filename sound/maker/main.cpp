// Writes the game's sounds as raw samples in SoundFormat:
//     wheelword_soundmaker <folder>
// makes <folder>/tick.s16 and <folder>/stop.s16.
#include "soundshapes.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool write(const std::string &path, const std::vector<std::int16_t> &samples)
{
    // The samples go out as they lie in memory, so the host's byte order becomes the file's.
    static_assert(std::endian::native == std::endian::little, "the sounds are little-endian");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(samples.data()), std::streamsize(samples.size() * sizeof samples[0]));
    // Closing flushes what is still buffered, so a late write failure shows in the check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "wheelword_soundmaker: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The second file is not tried if the first fails. The folder must exist already, as ofstream
    // creates none.
    const bool written = write(folder + "/tick.s16", SoundShapes::tick()) && write(folder + "/stop.s16", SoundShapes::stop());
    return written ? 0 : 1;
}
