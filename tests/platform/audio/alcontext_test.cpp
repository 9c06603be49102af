/*
 * Tests AlContext's source and buffer calls against a loopback context rendered by hand at 8000
 * Hz. SetUp asks for loopback before Open and clears the request afterwards, so the fixture's
 * context renders on demand. Output is interleaved stereo float, and Render keeps only the left
 * channel. Buffers are mono 16-bit at one constant level, so signs and ratios of the output are
 * easy to check.
 */
#include "platform/audio/alcontext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/output.h"

namespace {

using platform::audio::AlContext;
using platform::audio::SourceState;

constexpr int32_t kRate = 8000;

// Mono frames of one constant value.
std::vector<int16_t> Level(int16_t value, size_t frames) {
    return std::vector<int16_t>(frames, value);
}

class AlContextTest : public testing::Test {
protected:
    void SetUp() override {
        platform::audio::RequestLoopback(kRate);
        platform::audio::Result result = platform::audio::kOk;
        m_context = AlContext::Open("any name", &result);
        // Clears the request after Open, so opens outside this fixture get the null backend that
        // AlContextOpenTest expects.
        platform::audio::RequestLoopback(0);
        ASSERT_TRUE(m_context) << platform::audio::ErrorText(result);
    }
    // The left channel of the next frames.
    std::vector<float> Render(int32_t frames) {
        // The output holds two floats per frame, left first.
        std::vector<float> out(frames * 2);
        EXPECT_TRUE(m_context->Render(out.data(), frames));
        std::vector<float> left(frames);
        for (int32_t n = 0; n < frames; ++n)
            left[n] = out[n * 2];
        return left;
    }
    uint32_t Buffer(int16_t value, size_t frames) {
        const uint32_t buffer = m_context->GenBuffer();
        const std::vector<int16_t> pcm = Level(value, frames);
        // One channel of 16-bit samples, so the byte size is frames times 2.
        m_context->BufferData(buffer, 1, pcm.data(), uint32_t(pcm.size() * 2), kRate);
        return buffer;
    }

    std::unique_ptr<AlContext> m_context;
};

} // namespace

TEST_F(AlContextTest, QueuedBuffersPlayInOrderAndComeBackProcessed) {
    // Two 100-frame buffers, a positive level followed by a negative one.
    const uint32_t buffers[2] = {Buffer(8000, 100), Buffer(-8000, 100)};
    const uint32_t source = m_context->GenSource();
    ASSERT_NE(source, 0u);
    EXPECT_TRUE(m_context->IsSource(source));
    EXPECT_EQ(m_context->State(source), SourceState::Initial);
    m_context->QueueBuffers(source, 2, buffers);
    m_context->Play(source);
    // After 150 frames the first buffer is done and the second is halfway through, so frame 50 is
    // positive and frame 140 negative.
    const std::vector<float> first = Render(150);
    EXPECT_GT(first[50], 0.0f);
    EXPECT_LT(first[140], 0.0f);
    EXPECT_EQ(m_context->BuffersProcessed(source), 1);
    EXPECT_EQ(m_context->UnqueueBuffer(source), buffers[0]);
    EXPECT_EQ(m_context->UnqueueBuffer(source), 0u) << "the second still plays";
    // The last 50 frames of the second buffer plus 50 more run the queue out, and the source
    // stops.
    Render(100);
    EXPECT_EQ(m_context->State(source), SourceState::Stopped);
    m_context->DeleteSource(source);
    EXPECT_FALSE(m_context->IsSource(source));
}

TEST_F(AlContextTest, GainPauseAndLoopingActOnTheSource) {
    const uint32_t source = m_context->GenSource();
    // A 50-frame buffer loops four times in each 200-frame render. Frame 175 is read late, so any
    // gain ramp has settled.
    m_context->SetBuffer(source, Buffer(16000, 50));
    m_context->SetLooping(source, true);
    m_context->SetGain(source, 0.5f);
    m_context->Play(source);
    const float half = Render(200)[175];
    m_context->SetGain(source, 1.0f);
    // Lets the change to full gain settle before the ratio is measured.
    Render(200);
    EXPECT_NEAR(Render(10)[5] / half, 2.0f, 0.01f) << "looped on at the new gain";
    m_context->Pause(source);
    EXPECT_EQ(m_context->State(source), SourceState::Paused);
    EXPECT_FLOAT_EQ(Render(20)[10], 0.0f);
    m_context->Stop(source);
    // Stop followed by Rewind returns the source to Initial.
    m_context->Rewind(source);
    EXPECT_EQ(m_context->State(source), SourceState::Initial);
}

TEST_F(AlContextTest, BadCallsLeaveNoErrorBehindForTheNextCall) {
    // Each call on an unknown id must clear its own error. Only then do the calls below give plain
    // results: a nonzero source, no buffer and a count of 0.
    m_context->Play(12345); // no such source
    m_context->QueueBuffers(12345, 1, nullptr);
    const uint32_t source = m_context->GenSource();
    EXPECT_NE(source, 0u);
    EXPECT_EQ(m_context->UnqueueBuffer(source), 0u);
    EXPECT_EQ(m_context->BuffersProcessed(12345), 0);
}

TEST(AlContextOpenTest, AnUnknownDeviceNameDoesNotOpenAndARealDeviceDoesNotRender) {
    platform::audio::Result result = platform::audio::kOk;
    // A device name that matches nothing fails with kNoDevice. A null name opens the default,
    // which here is the null backend and cannot render.
    EXPECT_FALSE(AlContext::Open("Generic Software", &result));
    EXPECT_EQ(result, platform::audio::kNoDevice) << platform::audio::ErrorText(result);
    std::unique_ptr<AlContext> fallback = AlContext::Open(nullptr, &result);
    ASSERT_TRUE(fallback) << "the tests' null backend";
    float out[4];
    EXPECT_FALSE(fallback->Render(out, 2));
}
