/*
 * Tests Device and Voice, a double-buffered stream player over OpenAL, by rendering a loopback
 * device by hand at 44100 Hz. A Voice has two halves, numbered 1 and 2, each of 1024 stereo 16-bit
 * frames. TakeFreeHalf names the next half to fill, or 0 when none is free; FillHalf queues data;
 * Play, Pause and Reset drive playback. Ramp data differs by frame and channel, so ExpectSamples
 * can check order and position exactly by scaling each sample by 1/32768. Other tests check
 * attenuation, that OpenAL's current contexts are left as found, and failure after the device
 * closes.
 */
#include "platform/audio/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/voice.h"

namespace {

using platform::audio::Device;
using platform::audio::kOk;
using platform::audio::Result;
using platform::audio::Voice;

constexpr int32_t kRate = 44100;
constexpr int32_t kHalfFrames = 1024;
constexpr uint32_t kHalfBytes = kHalfFrames * 4; // stereo 16-bit

// Stereo frames counting up from a start value, left and right apart.
std::vector<int16_t> Ramp(int16_t start) {
    std::vector<int16_t> samples(kHalfFrames * 2);
    for (int32_t frame = 0; frame < kHalfFrames; ++frame) {
        // Steps of 8 per frame: Ramp(5000) ends at 5000 + 8 * 1023 = 13184, which fits in int16.
        samples[frame * 2] = static_cast<int16_t>(start + frame * 8);
        samples[frame * 2 + 1] = static_cast<int16_t>(-start - frame * 8);
    }
    return samples;
}

class AudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        Result result = kOk;
        m_device = Device::OpenLoopback(kRate, &result);
        ASSERT_TRUE(m_device) << platform::audio::ErrorText(result);
        m_voice = m_device->CreateVoice(2, kRate, kHalfBytes, &result);
        ASSERT_TRUE(m_voice) << platform::audio::ErrorText(result);
    }

    std::vector<float> Render(int32_t frames) {
        std::vector<float> out(frames * 2);
        EXPECT_TRUE(m_device->Render(out.data(), frames));
        return out;
    }

    void Fill(int32_t half, const std::vector<int16_t>& samples) {
        ASSERT_EQ(m_voice->FillHalf(half, samples.data(), kHalfBytes), kOk);
    }

    std::unique_ptr<Device> m_device;
    std::unique_ptr<Voice> m_voice;
};

void ExpectSamples(const float* out, const std::vector<int16_t>& samples) {
    // Both out and samples are interleaved, so index i lines up in both. 1e-4 allows for float
    // rounding.
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(out[i], samples[i] / 32768.0f, 1e-4f) << "sample " << i;
}

TEST_F(AudioDeviceTest, HalvesPlayBackToBackAndComeFreeInTurn) {
    // Halves come free in order, 1 then 2; 0 means both are queued.
    EXPECT_EQ(m_voice->TakeFreeHalf(), 1);
    const std::vector<int16_t> first = Ramp(100), second = Ramp(-3000), third = Ramp(5000);
    Fill(1, first);
    EXPECT_EQ(m_voice->TakeFreeHalf(), 2);
    Fill(2, second);
    EXPECT_EQ(m_voice->TakeFreeHalf(), 0);
    ASSERT_EQ(m_voice->Play(), kOk);

    std::vector<float> out = Render(kHalfFrames);
    ExpectSamples(out.data(), first);
    EXPECT_EQ(m_voice->TakeFreeHalf(), 1); // free until filled
    Fill(1, third);
    EXPECT_EQ(m_voice->TakeFreeHalf(), 0);
    // The second half and then the refilled first play with no gap between them.
    out = Render(2 * kHalfFrames);
    ExpectSamples(out.data(), second);
    ExpectSamples(out.data() + kHalfFrames * 2, third);
}

TEST_F(AudioDeviceTest, PauseHoldsThePositionAndPlayResumesIt) {
    const std::vector<int16_t> first = Ramp(100);
    Fill(1, first);
    ASSERT_EQ(m_voice->Play(), kOk);
    // Stops 512 frames into half 1.
    Render(kHalfFrames / 2);
    ASSERT_EQ(m_voice->Pause(), kOk);
    const std::vector<float> paused = Render(256);
    for (float sample : paused)
        ASSERT_EQ(sample, 0.0f);
    ASSERT_EQ(m_voice->Play(), kOk);
    const std::vector<float> out = Render(kHalfFrames / 2);
    // Playback resumes at frame 512, which in interleaved samples is offset kHalfFrames, that is
    // 1024 samples.
    ExpectSamples(out.data(), std::vector<int16_t>(first.begin() + kHalfFrames, first.end()));
}

TEST_F(AudioDeviceTest, PlayAfterTheQueueRanDryStartsAgain) {
    Fill(1, Ramp(100));
    ASSERT_EQ(m_voice->Play(), kOk);
    Render(2 * kHalfFrames); // runs dry: the source stops by itself
    // Half 1 has played, so the next free half in turn is 2.
    EXPECT_EQ(m_voice->TakeFreeHalf(), 2);
    const std::vector<int16_t> next = Ramp(-700);
    Fill(2, next);
    ASSERT_EQ(m_voice->Play(), kOk);
    const std::vector<float> out = Render(kHalfFrames);
    ExpectSamples(out.data(), next);
}

TEST_F(AudioDeviceTest, PlayAfterRunningDryDoesNotReplayOldHalves) {
    Fill(1, Ramp(100));
    Fill(2, Ramp(200));
    ASSERT_EQ(m_voice->Play(), kOk);
    // Both halves play out, and 1024 more frames run the queue dry.
    Render(3 * kHalfFrames);
    EXPECT_EQ(m_voice->TakeFreeHalf(), 1);
    const std::vector<int16_t> next = Ramp(-700);
    Fill(1, next);
    ASSERT_EQ(m_voice->Play(), kOk); // half 2 was played: it must not come again
    const std::vector<float> out = Render(2 * kHalfFrames);
    ExpectSamples(out.data(), next);
    // After the new half the queue is empty, so the second 1024 frames are silent.
    for (size_t i = kHalfFrames * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
}

TEST_F(AudioDeviceTest, ResetEmptiesTheQueueAndSilences) {
    Fill(1, Ramp(100));
    Fill(2, Ramp(200));
    ASSERT_EQ(m_voice->Play(), kOk);
    Render(16);
    ASSERT_EQ(m_voice->Reset(), kOk);
    // Reset also restarts the order of halves at 1.
    EXPECT_EQ(m_voice->TakeFreeHalf(), 1);
    for (float sample : Render(256))
        ASSERT_EQ(sample, 0.0f);
}

// Attenuation in hundredths of a decibel against the rendered level.
TEST_F(AudioDeviceTest, AttenuationScalesTheLevel) {
    struct Case {
        int32_t attenuation;
        float gain;
    };
    // Gain is 10 raised to attenuation over 2000. So -2500 gives 10^-1.25 = 0.0562 and -600 gives
    // 10^-0.3 = 0.501. -10000 gives 0.00001, which is within the tolerance of 0.
    const Case cases[] = {{0, 1.0f}, {-2500, 0.0562341f}, {-600, 0.501187f}, {-10000, 0.0f}};
    const std::vector<int16_t> level(kHalfFrames * 2, 16000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuation);
        // Reset before each case, so every fill starts at half 1.
        ASSERT_EQ(m_voice->Reset(), kOk);
        ASSERT_EQ(m_voice->SetAttenuation(c.attenuation), kOk);
        Fill(1, level);
        ASSERT_EQ(m_voice->Play(), kOk);
        const std::vector<float> out = Render(kHalfFrames);
        // Past the first frames, where a change of gain may still be ramping.
        EXPECT_NEAR(out[kHalfFrames], 16000 / 32768.0f * c.gain, 1e-4f);
    }
}

TEST_F(AudioDeviceTest, ContextsAreCurrentOnlyInsideTheCalls) {
    // The other OpenAL user of the process: a device and context of its own,
    // current on this thread and for the process.
    ALCdevice* other = alcLoopbackOpenDeviceSOFT(nullptr);
    ASSERT_TRUE(other);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kRate,
                                 0};
    ALCcontext* otherContext = alcCreateContext(other, attributes);
    ASSERT_TRUE(otherContext);
    alcMakeContextCurrent(otherContext);
    alListenerf(AL_GAIN, 0.25f);

    // The other user only set the process-wide context, so no thread context is set.
    EXPECT_EQ(alcGetThreadContext(), nullptr);
    Fill(1, Ramp(100));
    ASSERT_EQ(m_voice->SetAttenuation(-2500), kOk);
    ASSERT_EQ(m_voice->Play(), kOk);
    // Fill, SetAttenuation and Play change neither the thread context nor the process context.
    EXPECT_EQ(alcGetThreadContext(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), otherContext);
    float gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    // The other context's listener gain is still 0.25 after the voice set its attenuation.
    EXPECT_EQ(gain, 0.25f);

    // A thread context already set before a call is restored after it.
    alcSetThreadContext(otherContext);
    ASSERT_EQ(m_voice->Pause(), kOk);
    EXPECT_EQ(alcGetThreadContext(), otherContext);
    alcSetThreadContext(nullptr);

    // Tears down the other context so later tests start with none current.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(otherContext);
    alcCloseDevice(other);
}

TEST_F(AudioDeviceTest, VoicesThatOutliveTheDeviceDoNothing) {
    Fill(1, Ramp(100));
    // Closes the device while the voice still exists.
    m_device.reset();
    EXPECT_NE(m_voice->Play(), kOk);
    EXPECT_NE(m_voice->FillHalf(2, Ramp(0).data(), kHalfBytes), kOk);
    EXPECT_NE(m_voice->SetAttenuation(0), kOk);
    m_voice.reset(); // must not touch the closed device
}

TEST(AudioDevice, RefusesFormatsItCannotPlay) {
    Result result = kOk;
    const std::unique_ptr<Device> device = Device::OpenLoopback(kRate, &result);
    ASSERT_TRUE(device);
    // Six channels, a rate of 0 and a half size that is not a whole number of 4-byte frames are
    // each refused.
    EXPECT_FALSE(device->CreateVoice(6, kRate, kHalfBytes, &result));
    EXPECT_NE(result, kOk);
    EXPECT_FALSE(device->CreateVoice(2, 0, kHalfBytes, &result));
    EXPECT_FALSE(device->CreateVoice(2, kRate, kHalfBytes + 2, &result));
}

TEST(AudioDevice, DefaultDeviceOpensOnTheNullBackendAndDoesNotRender) {
    Result result = kOk;
    // Without a loopback request the default device is the null backend, which opens but cannot be
    // rendered by hand.
    const std::unique_ptr<Device> device = Device::OpenDefault(&result);
    ASSERT_TRUE(device) << platform::audio::ErrorText(result);
    float out[2];
    EXPECT_FALSE(device->Render(out, 1));
}

} // namespace
