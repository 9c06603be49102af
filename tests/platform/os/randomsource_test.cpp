#include "platform/os/randomsource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

TEST(FillRandomBytes, FillsEverySize) {
    // Zero bytes, one byte, the kernel's small-request size and one past it,
    // and a request large enough to come back in several pieces.
    const std::size_t sizes[] = {0, 1, 256, 257, 4 << 20};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> buffer(size + 1, 0);
        ASSERT_TRUE(platform::FillRandomBytes(buffer.data(), size));
        EXPECT_EQ(buffer[size], 0) << "wrote past the end";
        if (size >= 256) {
            // A filled buffer is not all zero, and nor is its last quarter.
            std::size_t nonZero = 0;
            for (std::size_t i = size - size / 4; i < size; ++i)
                nonZero += buffer[i] != 0;
            EXPECT_GT(nonZero, size / 8);
        }
    }
}

TEST(FillRandomBytes, TwoFillsDiffer) {
    std::vector<unsigned char> a(64), b(64);
    ASSERT_TRUE(platform::FillRandomBytes(a.data(), a.size()));
    ASSERT_TRUE(platform::FillRandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
}
