#include "platform/os/memorypolicy.h"

#include <malloc.h>

namespace platform {

namespace {

// Above the graphics driver's vertex uploads (about 160 KiB, made and freed at
// every draw), which would otherwise map and unmap memory each time.
constexpr int kLargeBlockBytes = 256 * 1024;
// Free space kept at the top of the heap, so that a block made and freed every
// frame does not move the heap's end each time.
constexpr int kKeptTopBytes = 1024 * 1024;

} // namespace

void KeepLargeBlocksOutOfTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

} // namespace platform
