#include "platform/os/memorypolicy.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

namespace {

// Blocks that the C library took straight from the system.
size_t MappedBlocks() {
    return mallinfo2().hblks;
}

// A block that the compiler may not leave out.
void* Touched(size_t bytes) {
    void* block = std::malloc(bytes);
    static_cast<volatile char*>(block)[0] = 1;
    return block;
}

} // namespace

// By default the C library raises its limit to the size of each mapped block
// that is freed, so that the next pictures would land in the heap.
TEST(MemoryPolicy, PictureSizedBlocksComeFromTheSystemAndGoBackToIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
#endif
    platform::KeepLargeBlocksOutOfTheHeap();
    std::free(Touched(4 << 20));
    const size_t before = MappedBlocks();
    void* picture = Touched(512 << 10);
    EXPECT_EQ(MappedBlocks(), before + 1);
    std::free(picture);
    EXPECT_EQ(MappedBlocks(), before) << "given back at once";
    void* small = Touched(64 << 10);
    EXPECT_EQ(MappedBlocks(), before) << "small blocks stay in the heap";
    std::free(small);
}
