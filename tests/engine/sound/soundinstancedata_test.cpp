/*
 * Tests one voice of sound instance data on a loopback device, rendering its output and comparing
 * it sample by sample with a decoded tone held in memory. The fixture opens the loopback, passes
 * ownership to the manager data and keeps a raw pointer for rendering. Tone decodes an Ogg tone
 * into a memory source and stores the samples the voice should play. Voice builds a voice on the
 * fixture's clock. The tests cover the volume-to-attenuation mapping, gain and clamping, when
 * short or empty sounds count as exhausted and done across the two halves of the buffer, looping
 * wrap, fade-out, pause, and timed ending without a device.
 */
#include "engine/sound/soundinstancedata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/clock.h"
#include "engine/sound/memdatasource.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/soundmanagerdata.h"
#include "platform/audio/device.h"
#include "platform/os/timer.h"
#include "tests/engine/sound/soundfixture.h"

namespace {

using KS50::TSoundInstanceData;

// A half holds kHalfSize bytes, and each stereo 16-bit frame takes 4 of them: two channels of two
// bytes.
constexpr uint32_t kHalfFrames = TSoundInstanceData::kHalfSize / 4; // stereo 16-bit

// A voice on the loopback device, over a decoded tone kept in memory.
class VoiceTest : public SoundFileTest {
protected:
    void SetUp() override {
        SoundFileTest::SetUp();
        platform::audio::Result result = platform::audio::kOk;
        auto device = platform::audio::Device::OpenLoopback(kRate, &result);
        // Without a loopback device no test in this fixture can render, so SetUp stops here.
        ASSERT_TRUE(device) << platform::audio::ErrorText(result);
        // The raw pointer is taken before ownership moves into the manager data and stays valid
        // only while m_data lives.
        m_device = device.get();
        m_data = std::make_unique<KS50::TSoundManagerData>(std::move(device));
        m_clock->Resume();
    }
    void TearDown() override {
        // The manager data, and with it the device, goes before the base fixture's folder and log.
        m_data.reset();
        SoundFileTest::TearDown();
    }

    // The tone decoded into memory, and its samples as the voice should play them.
    KS50::TSoundDataSourceRef Tone(double seconds) {
        auto ogg = std::make_shared<KS50::TOggDataSource>();
        EXPECT_TRUE(ogg->Open(WriteTone("tone.ogg", seconds, 2), false));
        auto memory = std::make_shared<KS50::TMemDataSource>(ogg);
        // GetSize counts bytes, so halving it gives the number of 16-bit samples; Read then copies
        // the whole buffer from offset 0.
        m_samples.resize(memory->GetSize() / 2);
        memory->Read(m_samples.data(), 0, static_cast<uint32_t>(memory->GetSize()));
        return memory;
    }

    std::unique_ptr<TSoundInstanceData> Voice(const KS50::TSoundDataSourceRef& source,
                                              bool looping) {
        return std::make_unique<TSoundInstanceData>(m_clock, source, nullptr, looping);
    }

    std::vector<float> Render(uint32_t frames) {
        std::vector<float> out(frames * 2);
        // Output is interleaved stereo floats, two per frame, pulled straight from the device.
        EXPECT_TRUE(m_device->Render(out.data(), static_cast<int32_t>(frames)));
        return out;
    }

    // The largest difference between the output and the samples from a frame on, scaled.
    double Deviation(const std::vector<float>& out, uint32_t firstFrame, double gain) const {
        double worst = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            // Doubling the frame index gives the interleaved sample index, and the modulo wraps it
            // so looping output is checked against the tone again from its start.
            const size_t sample = (firstFrame * 2 + i) % m_samples.size();
            // Dividing by 32768 maps a 16-bit sample into the float range the device outputs,
            // before the expected gain is applied.
            worst = std::max(worst, std::abs(out[i] - gain * m_samples[sample] / 32768.0));
        }
        return worst;
    }

    platform::audio::Device* m_device = nullptr;
    std::unique_ptr<KS50::TSoundManagerData> m_data;
    std::shared_ptr<KS50::TClock> m_clock = KS50::TClock::Create();
    std::vector<int16_t> m_samples;
};

TEST(SoundAttenuation, VolumeBecomesHundredthsOfADecibel) {
    const std::pair<float, int32_t> cases[] = {
        {0.0f, -10000}, {0.5f, -2500}, {1.0f, 0}, {0.9f, -500}, {-0.5f, -10000}};
    for (const auto& [volume, attenuation] : cases)
        EXPECT_EQ(KS50::SoundAttenuation(volume), attenuation) << volume;
}

TEST_F(VoiceTest, RendersTheDecodedToneAndItsAttenuatedLevel) {
    const auto source = Tone(0.5);
    auto voice = Voice(source, false);
    voice->Play(true, 0.0f);
    voice->Update();
    // A quarter second, 11025 frames, compared from frame 0 at full gain.
    const std::vector<float> full = Render(kRate / 4);
    EXPECT_LT(Deviation(full, 0, 1.0), 1e-4);

    // -2500 hundredths of a decibel is -25 dB, a linear gain of 10^-1.25, about 0.056.
    voice->SetVolume(0.5f); // -2500: a gain of 10^(-25/20)
    const std::vector<float> half = Render(kRate / 8);
    // Past the first mixing step, over which the device ramps to the new gain.
    const std::vector<float> settled(half.begin() + 2 * 2048, half.end());
    // The expected frame starts at kRate/4 + 2048 because the first render already consumed
    // kRate/4 frames, and 2048 more are skipped.
    EXPECT_LT(Deviation(settled, kRate / 4 + 2048, std::pow(10.0, -1.25)), 1e-4);
}

TEST_F(VoiceTest, VolumeIsClampedToTheUnitRange) {
    const auto source = Tone(0.5);
    // Above 1 plays at full gain and below 0 is silent.
    const std::pair<float, double> cases[] = {{1.5f, 1.0}, {-0.2f, 0.0}};
    for (const auto& [volume, gain] : cases) {
        SCOPED_TRACE(volume);
        // A new voice for each case, so the clamped volume of one case cannot affect the next.
        auto voice = Voice(source, false);
        voice->SetVolume(volume);
        voice->Play(true, 0.0f);
        voice->Update();
        EXPECT_LT(Deviation(Render(4096), 0, gain), 1e-4);
    }
}

TEST_F(VoiceTest, ShortSoundIsDoneOnceItsHalfHasPlayed) {
    auto voice = Voice(Tone(0.5), false);
    voice->Play(true, 0.0f);
    voice->Update(); // the first half takes all the data
    EXPECT_TRUE(voice->IsExhausted());
    voice->Update(); // the second half is silence
    voice->Update();
    EXPECT_FALSE(voice->IsDone());
    const std::vector<float> out = Render(kHalfFrames);
    // kRate floats are 22050 stereo frames, half a second at 44100 Hz, which is where the tone
    // ends.
    const std::vector<float> after(out.begin() + kRate, out.end()); // past the half second
    for (float sample : after)
        ASSERT_EQ(sample, 0.0f);
    // Only after the device has rendered the silent half does the next Update report the voice
    // done.
    voice->Update();
    EXPECT_TRUE(voice->IsDone());
}

TEST_F(VoiceTest, EmptyLoopingSoundEndsWhateverThePlayback) {
    auto source = std::make_shared<KS50::TOggDataSource>();
    ASSERT_TRUE(source->Open(WriteOgg("empty.ogg", {}, 2), true));
    ASSERT_EQ(source->GetSize(), 0u);
    auto voice = Voice(source, true);
    voice->Play(true, 0.0f);
    // An empty source counts as exhausted right after Play, even for a looping voice.
    EXPECT_TRUE(voice->IsExhausted());
    // Whether or not the device plays between passes, the halves take turns.
    voice->Update();
    Render(kHalfFrames);
    voice->Update();
    EXPECT_TRUE(voice->IsDone());
}

TEST_F(VoiceTest, LoopingSoundWrapsInsideAHalfAndNeverRunsOut) {
    // A 0.1 second tone is shorter than a half, so its data must wrap within a single half.
    auto voice = Voice(Tone(0.1), true);
    voice->Play(true, 0.0f);
    for (int pass = 0; pass < 4; ++pass) {
        voice->Update();
        // Each pass renders half a half, so pass n starts at frame n * kHalfFrames / 2; Deviation
        // wraps that index around the tone's length.
        EXPECT_LT(Deviation(Render(kHalfFrames / 2), pass * kHalfFrames / 2, 1.0), 1e-4) << pass;
    }
    EXPECT_FALSE(voice->IsExhausted());
    EXPECT_FALSE(voice->IsDone());
}

TEST_F(VoiceTest, FadeOutLowersTheLevelAndStopsAfterIt) {
    platform::FakeTimer timer(1000);
    auto voice = Voice(Tone(0.5), true);
    voice->Play(true, 0.0f);
    voice->Update();
    voice->Stop(2.0f);
    // 1000 of the 2000 fade milliseconds have passed, so the fade level is 0.5.
    timer.Advance(1000);
    // The fade level is applied by this call, with the group at full volume.
    voice->SetGroupVolume(1.0f); // half way: 0.5, i.e. -2500
    const std::vector<float> out = Render(4096);
    // 2048 floats are 1024 frames, matching the first frame given to Deviation.
    const std::vector<float> settled(out.begin() + 2048, out.end());
    EXPECT_LT(Deviation(settled, 1024, std::pow(10.0, -1.25)), 1e-4);
    EXPECT_FALSE(voice->IsDone());
    // 2001 milliseconds in total, past the two second fade.
    timer.Advance(1001);
    voice->SetGroupVolume(1.0f);
    EXPECT_TRUE(voice->IsDone());
}

TEST_F(VoiceTest, PausedVoiceIsSilentAndResumesWhereItStood) {
    auto voice = Voice(Tone(0.5), false);
    voice->Play(true, 0.0f);
    voice->Update();
    // 1000 frames play before the pause, so output after resuming is compared from frame 1000.
    Render(1000);
    voice->SetPaused(true);
    voice->Update();
    for (float sample : Render(2000))
        ASSERT_EQ(sample, 0.0f);
    voice->SetPaused(false);
    EXPECT_LT(Deviation(Render(2000), 1000, 1.0), 1e-4);
}

TEST_F(VoiceTest, WithoutADeviceAVoiceEndsByItsClockAndWarnsOnce) {
    platform::FakeTimer timer(1000);
    // Replacing the manager data with one that has no device drops the loopback.
    m_data = std::make_unique<KS50::TSoundManagerData>(nullptr);
    const auto source = Tone(0.5);
    // The voices built below run on this new, resumed clock.
    m_clock = KS50::TClock::Create();
    m_clock->Resume();
    auto first = Voice(source, false);
    auto looping = Voice(source, true);
    first->Play(true, 0.0f);
    looping->Play(true, 0.0f);
    // 499 and then 1 more make 500 ms, the tone's exact length.
    timer.Advance(499);
    first->Update();
    EXPECT_FALSE(first->IsDone());
    timer.Advance(1);
    first->Update();
    looping->Update();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(first->IsExhausted());
    EXPECT_FALSE(looping->IsDone()); // a loop ends only when stopped
    looping->Stop(1.0f);
    EXPECT_TRUE(looping->IsDone());
    // Two voices without a device, but the warning appears only once.
    EXPECT_EQ(LogLinesWith("Warning: No DirectSound handle found. No sound device on system?"), 1);
}

} // namespace
