/*
 * Tests of the sound data sources. They cover finding a sound file with or without its extension
 * and choosing a builder by extension. They check that Ogg decoding gives the same format and
 * samples whether streamed or in memory, and that reads at explicit positions land where asked.
 * They also cover when a source is turned into in-memory PCM and how damaged files fail. Each test
 * starts with only the Ogg builder registered, and TearDown restores keepogguncompressed, which
 * one test changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/base/settingsmap.h"
#include "engine/sound/memdatasource.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sounddatasource.h"
#include "tests/engine/sound/soundfixture.h"

namespace {

using KS50::KString;
using KS50::TSoundDataSourceRef;

class DataSourceTest : public SoundFileTest {
protected:
    void SetUp() override {
        SoundFileTest::SetUp();
        // Clearing first removes builders left by earlier tests, such as a CountingBuilder that
        // lived on that test's stack.
        KS50::ClearDataSourceBuilders();
        KS50::RegisterOggDataSource();
    }
    void TearDown() override {
        KS50::SetSetting("keepogguncompressed", "0");
        SoundFileTest::TearDown();
    }

    // Every byte of the source, read in pieces of the given size.
    static std::vector<uint8_t> ReadAll(KS50::TSoundDataSource& source, uint32_t piece) {
        // Reads at explicit positions until GetSize bytes arrive or a read returns 0, then trims
        // to what was read. For example, a size of 10 read in pieces of 4 gives reads of 4, 4 and
        // 2.
        std::vector<uint8_t> bytes(source.GetSize());
        uint32_t position = 0;
        while (position < bytes.size()) {
            const uint32_t got = source.Read(bytes.data() + position, position, piece);
            if (got == 0) break;
            position += got;
        }
        bytes.resize(position);
        return bytes;
    }
};

// Counts the builds it was asked for and makes nothing.
class CountingBuilder : public KS50::TSoundDataSourceBuilder {
public:
    // Returning null makes CreateDataSource fail, but the name it was asked for is recorded.
    TSoundDataSourceRef Create(const KString& name, bool) override {
        names.push_back(name.CStr());
        return nullptr;
    }
    std::vector<std::string> names;
};

// FindSoundFile returns the name itself if it exists, otherwise the name with an extension
// appended, otherwise an empty KString.
TEST_F(DataSourceTest, FindSoundFileTriesTheNameThenEachExtension) {
    const KString tone = WriteTone("tone.ogg", 0.1);
    EXPECT_EQ(KS50::FindSoundFile(tone), tone);
    EXPECT_EQ(KS50::FindSoundFile(EnginePath("tone")), tone);
    EXPECT_EQ(KS50::FindSoundFile(EnginePath("missing")), KString());
}

TEST_F(DataSourceTest, CreateDataSourcePicksTheBuilderByExtension) {
    WriteTone("tone.ogg", 0.1);
    WriteTone("TONE.OGG", 0.1);
    WriteTone("odd.wav.ogg", 0.1);
    CountingBuilder counting;
    KS50::RegisterDataSourceBuilder("wav", &counting);
    struct Case {
        const char* name;
        bool made;
        const char* counted; // what the counting builder was asked for, or ""
    };
    const Case cases[] = {
        {"tone.ogg", true, ""},        {"tone", true, ""}, // no extension: ".ogg" appended
        {"TONE.OGG", false, ""},       // capitals are another extension; "TONE.OGG.ogg" is absent
        {"odd.wav", false, "odd.wav"}, // the builder of its extension answers, even with nothing
        {"missing.ogg", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counting.names.clear();
        EXPECT_EQ(KS50::CreateDataSource(EnginePath(c.name), true) != nullptr, c.made);
        // An empty counted entry means the counting builder must not have been called.
        const std::string expected = *c.counted ? std::string(EnginePath(c.counted).CStr()) : "";
        EXPECT_EQ(counting.names.empty() ? "" : counting.names.front(), expected);
    }
}

// Streamed and in-memory opening must agree. GetSize is in bytes, two per 16-bit sample. Mean
// absolute error under 300 per sample allows for the lossy encoding.
TEST_F(DataSourceTest, OggSourceReportsFormatAndDecodesTheTone) {
    const std::vector<int16_t> samples = testsupport::MakeTone(440.0, 0.5, 2, kRate);
    const KString path = WriteOgg("tone.ogg", samples, 2);
    for (bool streamed : {true, false}) {
        SCOPED_TRACE(streamed);
        KS50::TOggDataSource source;
        ASSERT_TRUE(source.Open(path, streamed));
        EXPECT_EQ(source.GetChannels(), 2);
        EXPECT_EQ(source.GetSampleRate(), kRate);
        EXPECT_NEAR(source.GetDuration(), 0.5f, 1e-3f);
        EXPECT_EQ(source.GetSize(), samples.size() * 2);
        const std::vector<uint8_t> bytes = ReadAll(source, 10000);
        ASSERT_EQ(bytes.size(), samples.size() * 2);
        // Lossy, but close to the tone it was made from.
        double error = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            int16_t sample;
            // memcpy reads each sample without an aligned-pointer cast, in native byte order.
            std::memcpy(&sample, bytes.data() + i * 2, 2);
            error += std::abs(sample - samples[i]);
        }
        EXPECT_LT(error / samples.size(), 300.0);
    }
}

TEST_F(DataSourceTest, OggSourceOpensTheNameWithOggAppended) {
    WriteTone("tone.ogg", 0.1);
    KS50::TOggDataSource source;
    EXPECT_TRUE(source.Open(EnginePath("tone"), true));
    KS50::TOggDataSource missing;
    EXPECT_FALSE(missing.Open(EnginePath("absent"), true));
    // A missing file fails quietly; the decoder's log message is only for files that exist.
    EXPECT_EQ(LogLinesWith("OGG file"), 0); // a missing file is no decoder message
}

TEST_F(DataSourceTest, ReadsSeekToTheirOwnPosition) {
    const KString path = WriteTone("tone.ogg", 1.5, 2);
    KS50::TOggDataSource source;
    ASSERT_TRUE(source.Open(path, true));
    const std::vector<uint8_t> whole = ReadAll(source, 1 << 20);
    ASSERT_EQ(whole.size(), source.GetSize());
    // Two readers one second apart, taking turns on the one decoder.
    const uint32_t second = kRate * 4;
    uint32_t first = 0, other = second;
    std::vector<uint8_t> piece(4096);
    // Eight alternating 4096-byte reads at two positions. Each must match the whole decode at its
    // own position, so one reader's position never disturbs the other's.
    for (int turn = 0; turn < 8; ++turn) {
        for (uint32_t* position : {&first, &other}) {
            const uint32_t got = source.Read(piece.data(), *position, 4096);
            ASSERT_EQ(got, 4096u);
            ASSERT_EQ(std::memcmp(piece.data(), whole.data() + *position, got), 0);
            *position += got;
        }
    }
    // At the end nothing comes; position 0 starts from the first sample again.
    EXPECT_EQ(source.Read(piece.data(), static_cast<uint32_t>(whole.size()), 4096), 0u);
    ASSERT_EQ(source.Read(piece.data(), 0, 4096), 4096u);
    EXPECT_EQ(std::memcmp(piece.data(), whole.data(), 4096), 0);
}

// A streamed source always stays Ogg. In memory, the 1.5 s tone becomes PCM while the 3 s tone
// stays Ogg unless keepogguncompressed is "1". Streaming ignores the setting.
TEST_F(DataSourceTest, RepresentationFollowsLengthAndSetting) {
    const KString shortTone = WriteTone("short.ogg", 1.5, 1);
    const KString longTone = WriteTone("long.ogg", 3.0, 1);
    struct Case {
        const char* name;
        KString path;
        bool streamed;
        bool keepUncompressed;
        bool pcm;
    };
    const Case cases[] = {
        {"short, streamed", shortTone, true, false, false},
        {"short, in memory", shortTone, false, false, true},
        {"long, in memory", longTone, false, false, false},
        {"long, in memory, kept uncompressed", longTone, false, true, true},
        {"long, streamed, kept uncompressed", longTone, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KS50::SetSetting("keepogguncompressed", c.keepUncompressed ? "1" : "0");
        const TSoundDataSourceRef source = KS50::CreateDataSource(c.path, c.streamed);
        ASSERT_TRUE(source);
        EXPECT_EQ(dynamic_cast<KS50::TMemDataSource*>(source.get()) != nullptr, c.pcm);
        EXPECT_EQ(dynamic_cast<KS50::TOggDataSource*>(source.get()) != nullptr, !c.pcm);
    }
}

TEST_F(DataSourceTest, MemorySourceHoldsWhatTheOggSourceDecodes) {
    const KString path = WriteTone("tone.ogg", 0.3, 2);
    auto ogg = std::make_shared<KS50::TOggDataSource>();
    ASSERT_TRUE(ogg->Open(path, false));
    const std::vector<uint8_t> decoded = ReadAll(*ogg, 1 << 20);
    // The memory source takes the Ogg source through a shared_ptr and must end up with the same
    // bytes and duration.
    KS50::TMemDataSource memory(ogg);
    EXPECT_EQ(memory.GetSize(), decoded.size());
    EXPECT_EQ(memory.GetDuration(), ogg->GetDuration());
    EXPECT_EQ(ReadAll(memory, 1000), decoded);
    std::vector<uint8_t> tail(100);
    // Ten bytes before the end, a read of 100 returns only 10. Past the end it returns 0.
    EXPECT_EQ(memory.Read(tail.data(), static_cast<uint32_t>(decoded.size()) - 10, 100), 10u);
    EXPECT_EQ(memory.Read(tail.data(), static_cast<uint32_t>(decoded.size()) + 10, 100), 0u);
}

// Claims 64 bytes but delivers only the first half of any read.
class ShortSource : public KS50::TSoundDataSource {
public:
    uint32_t Read(void* buffer, uint32_t, uint32_t count) override {
        // Fills only the first half, 0x55, and reports that half.
        std::memset(buffer, 0x55, count / 2);
        return count / 2;
    }
    uint64_t GetSize() override { return 64; }
    int32_t GetSampleRate() override { return 8000; }
    int32_t GetChannels() override { return 1; }
    float GetDuration() override { return 0.004f; }
};

// The memory source still reports 64 bytes. The half the inner source never delivered reads as
// zero, not the buffer's 0xEE.
TEST_F(DataSourceTest, MemorySourceKeepsSilenceWhereTheReadFellShort) {
    KS50::TMemDataSource memory(std::make_shared<ShortSource>());
    std::vector<uint8_t> bytes(64, 0xEE);
    ASSERT_EQ(memory.Read(bytes.data(), 0, 64), 64u);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(bytes[i], 0x55) << i;
    for (size_t i = 32; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(DataSourceTest, CorruptOrTruncatedFilesFailWithOneLogLine) {
    const std::string whole =
        testsupport::EncodeOgg(testsupport::MakeTone(440, 0.5, 2, kRate), 2, kRate);
    std::string scrambled = whole;
    for (size_t i = 0; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // An empty file, plain text, the first 60 bytes, and the whole file with every seventh byte
    // XORed with 0x5A.
    const Case cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "this is no Ogg file at all"},
        {"headers.ogg", whole.substr(0, 60)},
        {"scrambled.ogg", scrambled},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failed open, streamed or not, adds exactly one log line, so the count rises by two
        // per file.
        for (bool streamed : {true, false}) {
            EXPECT_FALSE(KS50::CreateDataSource(WriteBytes(c.name, c.bytes), streamed));
            EXPECT_EQ(LogLinesWith("OGG file could not be opened"), ++expected);
        }
    }
}

} // namespace
