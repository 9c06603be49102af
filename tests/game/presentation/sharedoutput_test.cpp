// The engine's sound manager and the game's OpenAL layer on the process's one
// output (a loopback device here), let go of in the program's order.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/assetmanager.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundmanager.h"
#include "engine/sound/soundmanagerdata.h"
#include "game/presentation/alsoundmanager.h"
#include "platform/audio/device.h"
#include "tests/game/presentation/soundfixture.h"

namespace {

constexpr double kStep = 0.1;
constexpr double kAudible = 0.01;

class SharedOutputTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        KS50::ClearDataSourceBuilders();
        KS50::RegisterOggDataSource();
        m_assets = std::make_unique<KS50::TAssetManager>();
        m_engine = std::make_unique<KS50::TSoundManager>();
    }
    void TearDown() override {
        m_engine.reset();
        m_assets.reset();
        SoundFixture::TearDown();
    }
    // The level of the next step, as the engine's device renders it.
    static double EngineLevel() {
        std::vector<float> out(static_cast<size_t>(kStep * soundtest::kRate) * 2);
        EXPECT_TRUE(
            KS50::GetDirectSound()->Render(out.data(), static_cast<int32_t>(out.size() / 2)));
        return soundtest::Rms(out, 0, out.size() / 2);
    }

    std::unique_ptr<KS50::TAssetManager> m_assets;
    std::unique_ptr<KS50::TSoundManager> m_engine;
};

} // namespace

// The game's layer is let go of first and the engine's manager last, as the
// program's shutdown does: the engine's sound plays on through the output in between.
TEST_F(SharedOutputTest, BothManagersPlayThroughOneOutputUntilTheLastLetsGo) {
    // Tones of their own pitch, so that the two add up rather than cancel.
    WriteTone("game", 2.0);
    m_folder.Write("assets/engine.ogg",
                   testsupport::EncodeOgg(testsupport::MakeTone(660.0, 2.0, 2, soundtest::kRate), 2,
                                          soundtest::kRate));
    const KS50::TSoundRef sound =
        KS50::TSound::Get(KS50::KString(("::" + AssetPath("engine")).c_str()), true);
    ASSERT_TRUE(sound);
    const KS50::TSoundInstanceRef instance = sound->Play(false, 0.0f);
    ASSERT_TRUE(instance);
    m_engine->Update(); // fills the voice's first half and starts it
    ASSERT_NE(KS50::GetDirectSound(), nullptr);
    const double engineAlone = soundtest::Rms(Render(kStep), 0, size_t(kStep * soundtest::kRate));
    EXPECT_GT(engineAlone, kAudible) << "the game's context renders the engine's voice";

    TAlSoundManager* game = TAlSoundManager::Instance();
    const uint32_t source = game->Play(game->Load(AssetPath("game"), false), 1.0f, false);
    ASSERT_TRUE(game->IsPlaying(source));
    EXPECT_GT(EngineLevel(), engineAlone * 1.1) << "the engine's device renders the game's source";

    TAlSoundManager::FreeInstance();
    EXPECT_NEAR(EngineLevel(), engineAlone, engineAlone * 0.2) << "the engine plays on alone";
    instance->Stop(0.0f);
    m_engine.reset();
    EXPECT_EQ(KS50::GetDirectSound(), nullptr);
}
