// Runs with OpenAL pointed at a backend that does not exist: no sound device
// opens, and engine sound must carry on silently.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundcallback.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "engine/sound/soundmanagerdata.h"
#include "platform/os/timer.h"
#include "tests/engine/sound/soundfixture.h"

namespace {

class Receiver : public KS50::TSoundCallBack {
public:
    void OnSoundEvent(const KS50::TSoundInstanceRef&, int32_t kind) override {
        kinds.push_back(kind);
    }
    std::vector<int32_t> kinds;
};

class NoDeviceTest : public SoundFileTest {
protected:
    // OpenAL reads its backend list once, at its first call in the process.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "nosuchbackend", 1); }
};

TEST_F(NoDeviceTest, SoundsPlaySilentlyAndFinishOnTime) {
    platform::FakeTimer timer(1000);
    KS50::RegisterOggDataSource();
    KS50::TAssetManager assets;
    KS50::TSoundManager manager;
    EXPECT_EQ(KS50::GetDirectSound(), nullptr);
    // What happened, not the library's code: OpenAL Soft calls it out of memory.
    EXPECT_EQ(LogLinesWith("Sound: no sound device; playing silently"), 1);
    EXPECT_EQ(LogLinesWith("DX Error: "), 0);

    const KS50::TSoundRef sound = KS50::TSound::Get(WriteTone("tone.ogg", 0.3), true);
    ASSERT_TRUE(sound);
    Receiver receiver;
    const KS50::TSoundInstanceRef first = sound->Play(false, 0.0f);
    const KS50::TSoundInstanceRef second = sound->Play(false, 0.0f);
    first->SetCallBack(&receiver);
    timer.Advance(299);
    manager.Update();
    manager.DispatchCallbacks();
    EXPECT_FALSE(first->IsDonePlaying());
    EXPECT_TRUE(receiver.kinds.empty());

    timer.Advance(1);
    manager.Update(); // both finish by their clocks
    manager.DispatchCallbacks();
    EXPECT_EQ(receiver.kinds, std::vector<int32_t>{KS50::TSoundCallBack::kMarker});
    EXPECT_TRUE(first->IsDonePlaying());
    manager.Update(); // and leave the live set
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 1);
    // Said once: the voices do not say it again.
    EXPECT_EQ(LogLinesWith("Warning: No DirectSound handle found. No sound device on system?"), 0);
    EXPECT_EQ(LogLinesWith("Sound: no sound device; playing silently"), 1);
}

} // namespace
