// The process's shared output: the engine's sound device and the game's
// context on one OpenAL device and context, on a loopback device.

#include "platform/audio/output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/alcontext.h"
#include "platform/audio/context.h"
#include "platform/audio/device.h"
#include "platform/audio/voice.h"

namespace {

using platform::audio::AlContext;
using platform::audio::Device;
using platform::audio::kOk;
using platform::audio::Result;
using platform::audio::Voice;

constexpr int32_t kRate = 8000;
constexpr int32_t kHalfFrames = 512;
constexpr int16_t kEngineLevel = 8000, kGameLevel = -3000;
constexpr int32_t kFrames = 100;
// Past the first frames, where a start or pause may still be ramping.
constexpr int32_t kSettled = 90;

// Both users as the program makes them: the engine's device first, then the
// game's context asking for its named device, both while a loopback is requested.
class SharedOutput : public testing::Test {
protected:
    void SetUp() override {
        platform::audio::RequestLoopback(kRate);
        Result result = kOk;
        engine = Device::OpenDefault(&result);
        game = AlContext::Open("Generic Software", &result);
        platform::audio::RequestLoopback(0);
        ASSERT_TRUE(engine);
        ASSERT_TRUE(game);
        voice = engine->CreateVoice(2, kRate, kHalfFrames * 4, &result);
        ASSERT_TRUE(voice);
        const std::vector<int16_t> level(kHalfFrames * 2, kEngineLevel);
        ASSERT_EQ(voice->FillHalf(1, level.data(), kHalfFrames * 4), kOk);
        ASSERT_EQ(voice->FillHalf(2, level.data(), kHalfFrames * 4), kOk);

        buffer = game->GenBuffer();
        const std::vector<int16_t> pcm(kHalfFrames, kGameLevel);
        game->BufferData(buffer, 1, pcm.data(), kHalfFrames * 2, kRate);
        source = game->GenSource();
        game->SetBuffer(source, buffer);
        game->SetLooping(source, true);
    }

    // The output that both hold, without holding it.
    static std::weak_ptr<platform::audio::Output> HeldOutput() {
        platform::audio::RequestLoopback(kRate);
        Result result = kOk;
        const std::weak_ptr<platform::audio::Output> output =
            platform::audio::ShareOutput(&result)->output;
        platform::audio::RequestLoopback(0);
        return output;
    }
    // The left channel once settled, rendered by whichever user is given.
    template <typename User> float Level(User& user) {
        std::vector<float> out(kFrames * 2);
        EXPECT_TRUE(user.Render(out.data(), kFrames));
        return out[kSettled * 2];
    }

    std::unique_ptr<Device> engine;
    std::unique_ptr<AlContext> game;
    std::unique_ptr<Voice> voice;
    uint32_t buffer = 0, source = 0;
};

} // namespace

TEST_F(SharedOutput, TheEngineAndTheGameMixIntoOneOutput) {
    ASSERT_EQ(voice->Play(), kOk);
    const float engineAlone = Level(*game);
    game->Play(source);
    ASSERT_EQ(voice->Pause(), kOk);
    const float gameAlone = Level(*engine);
    ASSERT_EQ(voice->Play(), kOk);
    const float both = Level(*game);
    EXPECT_NEAR(engineAlone, kEngineLevel / 32768.0f, 1e-3f)
        << "the game renders the engine's voice";
    EXPECT_LT(gameAlone, 0.0f) << "the engine renders the game's source";
    EXPECT_NEAR(both, engineAlone + gameAlone, 1e-3f);
    EXPECT_NEAR(Level(*engine), both, 1e-3f) << "one stream, whoever renders it";
}

// The two let go at different times, in either order: the other plays on
// alone, what the first made goes with it, and the output closes with the last.
TEST_F(SharedOutput, TheOutputOutlivesEachUserAndClosesWithTheLast) {
    for (const bool engineFirst : {true, false}) {
        SCOPED_TRACE(engineFirst ? "the engine lets go first" : "the game lets go first");
        if (!engine) SetUp();
        const std::weak_ptr<platform::audio::Output> output = HeldOutput();
        ASSERT_EQ(voice->Play(), kOk);
        game->Play(source);
        const float both = Level(*game);
        if (engineFirst) {
            engine.reset();
            EXPECT_NE(voice->Play(), kOk) << "a voice that outlives its device does nothing";
            EXPECT_NEAR(Level(*game), both - kEngineLevel / 32768.0f, 1e-3f)
                << "the game plays on alone";
            voice.reset();
            EXPECT_FALSE(output.expired());
            game.reset();
        } else {
            game.reset();
            EXPECT_NEAR(Level(*engine), kEngineLevel / 32768.0f, 1e-3f)
                << "the engine plays on alone";
            EXPECT_FALSE(output.expired());
            voice.reset();
            engine.reset();
        }
        EXPECT_TRUE(output.expired()) << "closed with the last user";
    }
}
