// The game's OpenAL layer and its sound entries on the loopback device.

#include "game/presentation/alsoundmanager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <numeric>

#include "game/presentation/alsoundinfo.h"
#include "tests/game/presentation/soundfixture.h"

using soundtest::kRate;

namespace {

// Counts OnSoundFinished calls, so tests can check that an entry reports its end exactly once.
struct FinishCounter : TSoundInfoListener {
    void OnSoundFinished() override { ++finished; }
    int finished = 0;
};

// An entry read from one element's attributes, its sound loaded.
TCountedRef<TAlSoundInfo> Entry(const std::string& attributes, FinishCounter* listener) {
    TiXmlDocument document;
    // The attributes are pasted into a single sound element, so they must be valid XML attribute
    // text.
    document.Parse(("<sound " + attributes + "/>").c_str());
    TCountedRef<TAlSoundInfo> entry = TAlSoundInfo::FromXml(document.RootElement(), true);
    // The listener is set after FromXml returns, so it sees only events from the first Play on.
    entry->listener = listener;
    return entry;
}

class AlSoundTest : public soundtest::SoundFixture {
protected:
    // Pump, then the entry's update, as the sound system does each frame.
    void Play(TAlSoundInfo& entry, int steps, double dt, std::vector<float>& out) {
        // The pump runs before the entry's update on every step. This way the update sees sources
        // whose state the pump has just advanced.
        Run(
            steps, dt,
            [&](float step) {
                TAlSoundManager::Instance()->Pump();
                entry.Update(step);
            },
            out);
    }

    // The largest difference between the output and the decoded samples
    // (mono) taken in a loop and scaled by the best gain, over the frames,
    // relative to the output's level; the output starts at decoded frame 0.
    static double LoopMismatch(const std::vector<float>& out, const std::vector<int16_t>& decoded,
                               size_t from, size_t frames) {
        // The gain is the least-squares scale, cross / power, that best fits the decoded samples
        // to the output. Only the left channel of the interleaved stereo output, frame * 2, is
        // compared.
        double cross = 0.0, power = 0.0;
        for (size_t frame = from; frame < from + frames; ++frame) {
            // Taking the frame modulo the decoded length wraps the comparison back to the start,
            // as a loop does.
            const double d = decoded[frame % decoded.size()];
            cross += out[frame * 2] * d;
            power += d * d;
        }
        const double gain = cross / power;
        double worst = 0.0;
        for (size_t frame = from; frame < from + frames; ++frame)
            worst =
                std::max(worst, std::fabs(out[frame * 2] - gain * decoded[frame % decoded.size()]));
        // Dividing by the output's RMS makes the result independent of volume, so 0.02 means 2
        // percent of the level.
        return worst / soundtest::Rms(out, from, frames);
    }
};

} // namespace

TEST_F(AlSoundTest, ALoopCountPlaysThatOftenThenFinishesOnceAndEndlessNeverFinishes) {
    WriteTone("blip", 0.2);
    FinishCounter counter;
    TCountedRef<TAlSoundInfo> thrice = Entry("loop='3' streamed='false' name='blip'", &counter);
    ASSERT_NE(thrice->buffer, 0u);
    thrice->Play();
    std::vector<float> out;
    // 40 steps of 0.05 s render 2 s, long enough for three plays of 0.2 s and a silent remainder.
    Play(*thrice, 40, 0.05, out);
    EXPECT_EQ(counter.finished, 1);
    // LoudWindows gives 60 for 0.6 s of sound, and this scale is used again below.
    EXPECT_NEAR(soundtest::LoudWindows(out), 60, 6) << "three plays of 0.2 s";
    // After finishing, the entry has given up its source and holds 0.
    EXPECT_EQ(thrice->source, 0u);

    FinishCounter endless;
    TCountedRef<TAlSoundInfo> forever = Entry("loop='-1' streamed='false' name='blip'", &endless);
    forever->Play();
    out.clear();
    // 60 steps of 0.05 s is 3 s, about 300 windows at the scale above. At least 295 loud windows
    // means the sound barely stops.
    Play(*forever, 60, 0.05, out);
    EXPECT_EQ(endless.finished, 0);
    EXPECT_TRUE(forever->IsPlaying());
    EXPECT_GE(soundtest::LoudWindows(out), 295) << "no gaps while it loops";
}

TEST_F(AlSoundTest, ADelayedEntryStartsAfterItsDelayOfUpdates) {
    WriteTone("blip", 0.5);
    FinishCounter counter;
    TCountedRef<TAlSoundInfo> entry = Entry("delay='2.0' streamed='false' name='blip'", &counter);
    entry->Play();
    std::vector<float> out;
    // 19 steps of 0.1 s is 1.9 s, still short of the 2.0 s delay, so nothing has started.
    Play(*entry, 19, 0.1, out);
    EXPECT_FALSE(entry->IsPlaying());
    EXPECT_EQ(soundtest::LoudWindows(out), 0);
    // Two more steps bring the total to 2.1 s, past the delay.
    Play(*entry, 2, 0.1, out);
    EXPECT_TRUE(entry->IsPlaying());
    EXPECT_GT(soundtest::LoudWindows(out), 0);
}

TEST_F(AlSoundTest, ReplayingAWholeSoundRestartsItOnItsOneSource) {
    WriteTone("tone", 1.0);
    TAlSoundManager* manager = TAlSoundManager::Instance();
    const uint32_t buffer = manager->Load(AssetPath("tone"), false);
    const uint32_t source = manager->Play(buffer, 1.0f, false);
    ASSERT_NE(source, 0u);
    const std::vector<float> first = Render(0.7);
    // Playing the same whole buffer again returns the source already in use rather than a new one.
    EXPECT_EQ(manager->Play(buffer, 1.0f, false), source);
    const std::vector<float> again = Render(0.5);
    // Restarted, the start sounds as it did the first time; had it run on,
    // it would have ended 0.3 s into this render.
    for (size_t frame = 1000; frame < 1100; ++frame)
        EXPECT_NEAR(again[frame * 2], first[frame * 2], 1e-4) << frame;
    // The window 0.4 s into this render is loud. Had the tone continued from the first play, it
    // would have been over by then.
    EXPECT_GT(soundtest::Rms(again, kRate * 4 / 10, kRate / 20), 0.1);
}

TEST_F(AlSoundTest, ALoopingStreamRunsOnFromItsStartWithoutAGap) {
    WriteTone("long", 3.5, 2); // longer than two chunks of stereo at this rate
    const std::vector<int16_t> stereo = soundtest::Decode(AssetPath("long"));
    // Only the left channel is kept, to match the output channel that LoopMismatch reads.
    std::vector<int16_t> decoded(stereo.size() / 2);
    for (size_t frame = 0; frame < decoded.size(); ++frame)
        decoded[frame] = stereo[frame * 2];
    TAlSoundManager* manager = TAlSoundManager::Instance();
    const uint32_t buffer = manager->Load(AssetPath("long"), true);
    ASSERT_NE(manager->Play(buffer, 1.0f, true), 0u);
    std::vector<float> out;
    Run(
        80, 0.1, [&](float) { manager->Pump(); }, out);
    const size_t end = decoded.size();
    // The comparison starts one second in, at kRate frames, and runs to the end of the first pass.
    EXPECT_LT(LoopMismatch(out, decoded, kRate, end - kRate), 0.02) << "the first pass";
    EXPECT_LT(LoopMismatch(out, decoded, end - kRate / 2, kRate), 0.02) << "across the end";
    // The window around 2 * end checks that the second wrap is as seamless as the first.
    EXPECT_LT(LoopMismatch(out, decoded, 2 * end - kRate / 2, kRate), 0.02) << "the second end";
}

TEST_F(AlSoundTest, AShortStreamPlaysItsCountAndFinishesOnce) {
    WriteTone("second", 1.0); // fits in one buffer
    FinishCounter counter;
    // Without a streamed attribute, this entry is streamed, as the test name says.
    TCountedRef<TAlSoundInfo> entry = Entry("loop='3' name='second'", &counter);
    entry->Play();
    std::vector<float> out;
    Play(*entry, 50, 0.1, out);
    EXPECT_EQ(counter.finished, 1);
    // 3 loops of 1 s at the scale of 60 windows per 0.6 s gives 300, with 5 percent allowed either
    // way.
    EXPECT_NEAR(soundtest::LoudWindows(out), 300, 15);
    EXPECT_FALSE(entry->IsPlaying());
}

TEST_F(AlSoundTest, SourceZeroIsNeverPlayingAndIgnored) {
    WriteTone("tone", 1.0);
    TAlSoundManager* manager = TAlSoundManager::Instance();
    const uint32_t source = manager->Play(manager->Load(AssetPath("tone"), false), 1.0f, false);
    // Every call on source 0 must do nothing, so the source already playing is unaffected.
    manager->Stop(0);
    manager->Pause(0, true);
    manager->SetVolume(0, 0.0f);
    EXPECT_FALSE(manager->IsPlaying(0));
    EXPECT_FALSE(manager->IsPaused(0));
    EXPECT_TRUE(manager->IsPlaying(source)) << "no other source was touched";
    EXPECT_GT(soundtest::Rms(Render(0.2), 0, kRate / 10), 0.1);
}

TEST_F(AlSoundTest, HalfTheVolumeRendersHalfTheAmplitude) {
    WriteTone("tone", 1.0);
    TAlSoundManager* manager = TAlSoundManager::Instance();
    // The same ratio is expected for a whole buffer and for a streamed one. Each buffer is
    // released before the next mode is loaded.
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed);
        const uint32_t buffer = manager->Load(AssetPath("tone"), streamed);
        double level[2];
        for (int n = 0; n < 2; ++n) {
            manager->Play(buffer, n == 0 ? 1.0f : 0.5f, false);
            // The level is measured from 0.1 s to 0.3 s, past the start of the sound.
            level[n] = soundtest::Rms(Render(0.5), kRate / 10, kRate / 5);
        }
        // A volume of 0.5 scales the amplitude, so the RMS halves rather than dropping by a
        // quarter.
        EXPECT_NEAR(level[1] / level[0], 0.5, 0.01);
        manager->ReleaseBuffer(buffer);
    }
}

TEST_F(AlSoundTest, PausedStreamsHoldTheirPlaceAndStoppedOnesEnd) {
    WriteTone("long", 3.5, 2);
    TAlSoundManager* manager = TAlSoundManager::Instance();
    const uint32_t source = manager->Play(manager->Load(AssetPath("long"), true), 1.0f, false);
    manager->Pause(source, true);
    EXPECT_TRUE(manager->IsPaused(source));
    EXPECT_FALSE(manager->IsPlaying(source));
    // While paused, a stream renders only silence, yet it resumes as playing.
    EXPECT_EQ(soundtest::LoudWindows(Render(0.3)), 0);
    manager->Pause(source, false);
    EXPECT_TRUE(manager->IsPlaying(source));
    // After Stop, the source is no longer playing and renders silence.
    manager->Stop(source);
    EXPECT_FALSE(manager->IsPlaying(source));
    EXPECT_EQ(soundtest::LoudWindows(Render(0.3)), 0);
}

TEST_F(AlSoundTest, DamagedFilesFailOrPlayToTheirEndWithOneLogLine) {
    WriteTone("long", 3.5, 2);
    std::ifstream in(AssetPath("long"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string damaged = bytes;
    // One byte in every 97 is flipped, from a third of the way in to the end. The header at the
    // start is left intact.
    for (size_t at = bytes.size() / 3; at < bytes.size(); at += 97)
        damaged[at] ^= 0x5a;
    // The cases cover the file cut in half, flipped bytes, the file missing its first half and an
    // empty file.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"damaged", damaged},
        {"headless", bytes.substr(bytes.size() / 2)},
        {"empty", ""},
    };
    TAlSoundManager* manager = TAlSoundManager::Instance();
    for (const auto& [name, content] : cases) {
        for (bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(name) + (streamed ? " streamed" : " whole"));
            m_folder.Write(std::string("assets/") + name + ".ogg", content);
            const uint32_t buffer = manager->Load(AssetPath(name), streamed);
            const uint32_t source = manager->Play(buffer, 1.0f, false);
            // The loop stops early once the source ends, and 100 steps of 0.1 s cap it at 10 s.
            for (int step = 0; step < 100 && manager->IsPlaying(source); ++step) {
                manager->Pump();
                Render(0.1);
            }
            EXPECT_FALSE(manager->IsPlaying(source)) << "it ends within 10 s";
            manager->ReleaseBuffer(buffer);
        }
        const std::string log = Log();
        size_t lines = 0;
        // Counts every occurrence of the case name in the whole log. Each case is loaded twice,
        // once whole and once streamed, so 2 is the limit.
        for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1))
            ++lines;
        EXPECT_LE(lines, 2u) << "at most one line per load\n" << log;
    }
}

TEST_F(AlSoundTest, AMissingFileLoadsNothingAndIsLogged) {
    TAlSoundManager* manager = TAlSoundManager::Instance();
    // A load that fails returns buffer 0, and playing buffer 0 returns source 0.
    EXPECT_EQ(manager->Load(AssetPath("absent"), false), 0u);
    EXPECT_EQ(manager->Play(0, 1.0f, false), 0u);
    EXPECT_NE(Log().find("absent.ogg"), std::string::npos) << Log();
}

TEST_F(AlSoundTest, WithoutTheNamedDeviceTheDefaultOneIsUsedAndSaidSo) {
    // The manager is freed first so that Instance builds a new one after the loopback request.
    TAlSoundManager::FreeInstance();
    platform::audio::RequestLoopback(0);
    TAlSoundManager* manager = TAlSoundManager::Instance(); // the null backend of the tests
    ASSERT_NE(manager->Context(), nullptr);
    // The log names the missing device, yet sound still plays on the device used instead.
    EXPECT_NE(Log().find("Sound: no device \"Generic Software\""), std::string::npos) << Log();
    WriteTone("tone", 0.2);
    const uint32_t source = manager->Play(manager->Load(AssetPath("tone"), false), 1.0f, false);
    EXPECT_TRUE(manager->IsPlaying(source));
}
