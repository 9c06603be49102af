// The in-memory source: a copy of another source's data and format, read with
// every range clipped to the data.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/memdatasource.h"

namespace {

// 3 s of 44.1 kHz stereo 16-bit PCM whose byte i is i mod 251.
class PatternSource : public KS50::TSoundDataSource {
public:
    // 3 s × 44100 frames × 2 channels × 2 bytes = 529200.
    static constexpr uint32_t kSize = 3 * 44100 * 2 * 2;

    uint32_t Read(void* buffer, uint32_t position, uint32_t count) override {
        uint32_t copied = 0;
        // Stops at kSize, so a read near the end copies fewer bytes than asked.
        for (; copied < count && position + copied < kSize; ++copied)
            static_cast<uint8_t*>(buffer)[copied] = static_cast<uint8_t>((position + copied) % 251);
        return copied;
    }
    uint64_t GetSize() override { return kSize; }
    int32_t GetSampleRate() override { return 44100; }
    int32_t GetChannels() override { return 2; }
    float GetDuration() override { return 3.0f; }
};

TEST(MemDataSource, CopiesTheFormatAndTheWholeData) {
    KS50::TMemDataSource memory(std::make_shared<PatternSource>());
    const uint64_t size = memory.GetSize();
    EXPECT_EQ(size, 529200u);
    EXPECT_EQ(memory.GetSampleRate(), 44100);
    EXPECT_EQ(memory.GetChannels(), 2);
    EXPECT_EQ(memory.GetDuration(), 3.0f);
    std::vector<uint8_t> bytes(PatternSource::kSize);
    ASSERT_EQ(memory.Read(bytes.data(), 0, PatternSource::kSize), PatternSource::kSize);
    std::vector<uint8_t> expected(PatternSource::kSize);
    // A fresh pattern source gives the expected bytes to compare the copy against.
    PatternSource().Read(expected.data(), 0, PatternSource::kSize);
    EXPECT_EQ(bytes, expected);
}

TEST(MemDataSource, ReadsAreClippedToTheData) {
    KS50::TMemDataSource memory(std::make_shared<PatternSource>());
    constexpr uint32_t size = PatternSource::kSize;
    struct Case {
        const char* name;
        uint32_t position;
        uint32_t count;
        uint32_t copied;
    };
    const Case cases[] = {
        {"ends past the data", size - 10, 100, 10},
        {"ends at the data's end", size - 16, 16, 16},
        {"starts at the end", size, 16, 0},
        {"starts beyond the end", size + 1000, 16, 0},
        {"nothing asked", 5, 0, 0},
        // position + count wraps past 2^32 to 0x10: a 32-bit end check passes.
        {"wraps in 32 bits", 0xFFFFFFF0u, 0x20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight extra 0xEE bytes past the request catch any write beyond the count.
        std::vector<uint8_t> bytes(c.count + 8, 0xEE);
        EXPECT_EQ(memory.Read(bytes.data(), c.position, c.count), c.copied);
        for (uint32_t i = 0; i < c.copied; ++i)
            ASSERT_EQ(bytes[i], (c.position + i) % 251) << i;
        for (size_t i = c.copied; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], 0xEE) << "written past the copy at " << i;
    }
}

} // namespace
