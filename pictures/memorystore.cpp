#include "memorystore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/mman.h>

// Each block keeps its capacity in a header ahead of its bytes.
namespace MemoryStore {

namespace {

// A block: a header with its capacity and how it was made, then its bytes.
struct Header {
    std::size_t capacity;  // bytes after the header
    std::size_t mapped;    // the size of its own mapping, 0 when from malloc
};
constexpr std::size_t HeaderBytes = 64; // keeps the bytes 64-byte aligned
static_assert(sizeof(Header) <= HeaderBytes);
constexpr std::size_t MaxSpares = 4;    // a picture's file and bitmap, and the next one's
constexpr std::size_t MaxKept = std::size_t(4) << 20; // larger blocks go back to the system
// Blocks this large are mapped on huge pages where the system has them: a
// bitmap then faults in as two pages instead of seven hundred, which on the
// project's machine is the difference between 0.3 ms and 10 ms.
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t HugeFrom = std::size_t(1) << 20;

// Never destroyed: a picture freed while the program exits still gives its
// memory back.
struct Spares {
    std::mutex lock;
    std::vector<unsigned char *> blocks;
};
Spares &store()
{
    static Spares *spares = new Spares;
    return *spares;
}

Header headerOf(const unsigned char *block)
{
    Header header;
    std::memcpy(&header, block, sizeof header);
    return header;
}

unsigned char *allocate(std::size_t bytes)
{
    Header header {};
    unsigned char *block = nullptr;
    if (bytes >= HugeFrom) {
        // Mapped with a huge page's worth to spare, then cut to whole huge
        // pages on a huge page's boundary.
        header.mapped = (HeaderBytes + bytes + HugePage - 1) / HugePage * HugePage;
        void *mapping = ::mmap(nullptr, header.mapped + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapping);
        const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
        if (aligned > start)
            ::munmap(mapping, aligned - start);
        if (const std::size_t tail = start + header.mapped + HugePage - (aligned + header.mapped))
            ::munmap(reinterpret_cast<void *>(aligned + header.mapped), tail);
        block = reinterpret_cast<unsigned char *>(aligned);
        ::madvise(block, header.mapped, MADV_HUGEPAGE);
        header.capacity = header.mapped - HeaderBytes;
    } else {
        header.capacity = (std::max<std::size_t>(bytes, 1) + 63) / 64 * 64;
        block = static_cast<unsigned char *>(std::aligned_alloc(64, HeaderBytes + header.capacity));
        if (!block)
            return nullptr;
    }
    std::memcpy(block, &header, sizeof header);
    return block;
}

void release(unsigned char *block)
{
    const Header header = headerOf(block);
    if (header.mapped)
        ::munmap(block, header.mapped);
    else
        std::free(block);
}

} // namespace

unsigned char *take(std::size_t bytes)
{
    {
        Spares &spares = store();
        const std::lock_guard<std::mutex> guard(spares.lock);
        // A small file does not take a bitmap's block, which the next bitmap
        // would then have to fault in anew.
        const std::size_t largestFit = std::max(2 * bytes, HugeFrom);
        auto best = spares.blocks.end();
        for (auto spare = spares.blocks.begin(); spare != spares.blocks.end(); ++spare)
            if (headerOf(*spare).capacity >= bytes && headerOf(*spare).capacity <= largestFit
                && (best == spares.blocks.end() || headerOf(*spare).capacity < headerOf(*best).capacity))
                best = spare;
        if (best != spares.blocks.end()) {
            unsigned char *block = *best;
            spares.blocks.erase(best);
            return block + HeaderBytes;
        }
    }
    unsigned char *block = allocate(bytes);
    return block ? block + HeaderBytes : nullptr;
}

void giveBack(void *bytes)
{
    unsigned char *block = static_cast<unsigned char *>(bytes) - HeaderBytes;
    if (headerOf(block).capacity > MaxKept) {
        release(block);
        return;
    }
    Spares &spares = store();
    const std::lock_guard<std::mutex> guard(spares.lock);
    spares.blocks.push_back(block);
    if (spares.blocks.size() > MaxSpares) {
        const auto smallest = std::min_element(spares.blocks.begin(), spares.blocks.end(), [](auto *a, auto *b) {
            return headerOf(a).capacity < headerOf(b).capacity;
        });
        release(*smallest);
        spares.blocks.erase(smallest);
    }
}

} // namespace MemoryStore
