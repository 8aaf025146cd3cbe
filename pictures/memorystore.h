#pragma once

#include <cstddef>

// The memory of picture files and bitmaps. A spin shows one picture after
// another of the same size; the memory the one before freed goes to the
// next one, already faulted in, instead of back to the system, which would
// fault in fresh pages at every step.
namespace MemoryStore {

// At least bytes of memory, 64-byte aligned; null when the system has none.
unsigned char *take(std::size_t bytes);

// Gives back memory from take(). Also a QImageCleanupFunction: the last
// QImage over the bytes is gone.
void giveBack(void *bytes);

} // namespace MemoryStore
