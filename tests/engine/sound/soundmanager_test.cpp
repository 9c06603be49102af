/*
 * Tests the sound manager as a whole: how volumes combine, done callbacks delivered on the
 * dispatching thread, fade-out stops, pausing, stopping by group and by sound, the timing and
 * re-queue rules of the notification queue, and receivers that are destroyed while queued. Sounds
 * come from Ogg fixtures through the asset cache. Each test starts the manager either on its
 * default device or on a loopback device whose output Peak renders. Most tests set time with a
 * fake timer and call Update and DispatchCallbacks by hand; only the done-callback test waits in
 * real time.
 */
#include "engine/sound/soundmanager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundcallback.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundinstancedata.h"
#include "engine/sound/sounddatasource.h"
#include "platform/audio/device.h"
#include "platform/os/timer.h"
#include "tests/engine/sound/soundfixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using KS50::TSoundInstanceRef;
using KS50::TSoundRef;

// Records what it hears, with the thread it heard it on.
class Receiver : public KS50::TSoundCallBack {
public:
    // Holding the instance reference keeps the instance alive after the manager lets go of it.
    struct Event {
        TSoundInstanceRef instance;
        int32_t kind;
        std::thread::id thread;
    };
    void OnSoundEvent(const TSoundInstanceRef& instance, int32_t kind) override {
        // The thread id lets a test check which thread delivered the event.
        events.push_back({instance, kind, std::this_thread::get_id()});
    }
    std::vector<Event> events;
};

// Sounds from Ogg files through the asset cache, and a manager made per test.
class SoundManagerTest : public SoundFileTest {
protected:
    void SetUp() override {
        SoundFileTest::SetUp();
        // Only the Ogg builder is registered, whatever earlier tests registered.
        KS50::ClearDataSourceBuilders();
        KS50::RegisterOggDataSource();
        m_assets = std::make_unique<KS50::TAssetManager>();
    }
    void TearDown() override {
        m_manager.reset();
        m_assets.reset();
        SoundFileTest::TearDown();
    }

    // The manager opens its own default device.
    void StartOnDefaultDevice() { m_manager = std::make_unique<KS50::TSoundManager>(); }
    void StartOnLoopback() {
        platform::audio::Result result = platform::audio::kOk;
        auto device = platform::audio::Device::OpenLoopback(kRate, &result);
        ASSERT_TRUE(device);
        // The raw pointer is kept before the device moves into the manager and is valid while the
        // manager lives.
        m_loopback = device.get();
        m_manager = std::make_unique<KS50::TSoundManager>(std::move(device));
    }

    TSoundRef Tone(const std::string& name, double seconds, const std::string& options = "") {
        const KS50::KString path = WriteTone(name, seconds);
        // Options such as "?group=1" are appended to the engine path as part of the name.
        return KS50::TSound::Get(path + KS50::KString(options.c_str()), true);
    }

    // Dispatches on this thread until the condition holds or the time is up.
    template <typename Condition>
    bool DispatchUntil(Condition condition, std::chrono::milliseconds limit) {
        // The deadline is fixed once; the condition is checked before each dispatch pass.
        const auto end = Clock::now() + limit;
        while (!condition()) {
            // Returns false on time-out, so the caller's ASSERT fails instead of hanging.
            if (Clock::now() > end) return false;
            m_manager->DispatchCallbacks();
            // A 5 ms sleep between passes gives the playback thread time without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    float Peak(int32_t frames) {
        std::vector<float> out(frames * 2);
        // Renders frames * 2 interleaved floats, then keeps the largest absolute value.
        EXPECT_TRUE(m_loopback->Render(out.data(), frames));
        float peak = 0.0f;
        for (float sample : out)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }

    std::unique_ptr<KS50::TAssetManager> m_assets;
    std::unique_ptr<KS50::TSoundManager> m_manager;
    platform::audio::Device* m_loopback = nullptr;
};

TEST_F(SoundManagerTest, VolumesCombineMasterAndGroup) {
    StartOnDefaultDevice();
    m_manager->SetMasterVolume(0.5f);
    m_manager->SetGroupVolume(3, 0.2f);
    // -1 asks for the master alone; group 3 is 0.5 * 0.2 = 0.1; group 7 was never set and gives
    // the master volume.
    EXPECT_FLOAT_EQ(m_manager->GetVolume(-1), 0.5f);
    EXPECT_FLOAT_EQ(m_manager->GetVolume(3), 0.1f);
    EXPECT_FLOAT_EQ(m_manager->GetVolume(7), 0.5f);
    // GetGroupVolume also returns the combined value, not the 0.2 that was set.
    EXPECT_FLOAT_EQ(m_manager->GetGroupVolume(3), 0.1f);
    EXPECT_TRUE(m_manager->IsSoundEnabled());
}

// Real time on the null backend: the one test here that waits for playback.
TEST_F(SoundManagerTest, DoneCallbackArrivesOnTheMainThreadAfterTheSound) {
    StartOnDefaultDevice();
    const TSoundRef sound = Tone("second.ogg", 1.0);
    ASSERT_TRUE(sound);
    Receiver receiver;
    const auto start = Clock::now();
    const TSoundInstanceRef instance = sound->Play(false, 0.0f);
    ASSERT_TRUE(instance);
    instance->SetCallBack(&receiver);
    // The 10 second limit only guards against a hang; the real bounds follow.
    ASSERT_TRUE(DispatchUntil([&] { return !receiver.events.empty(); }, std::chrono::seconds(10)));
    const auto elapsed = Clock::now() - start;
    // 50 ms of slack below the one second tone, and up to 4 seconds allowed above it.
    EXPECT_GE(elapsed, std::chrono::milliseconds(950));
    EXPECT_LT(elapsed, std::chrono::seconds(4));
    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0].instance, instance);
    EXPECT_EQ(receiver.events[0].kind, KS50::TSoundCallBack::kMarker);
    // Delivery happens inside DispatchCallbacks, which DispatchUntil calls on this thread.
    EXPECT_EQ(receiver.events[0].thread, std::this_thread::get_id());
}

TEST_F(SoundManagerTest, FadeOutStopEndsAfterTheFade) {
    platform::FakeTimer timer(5000);
    StartOnDefaultDevice();
    const TSoundInstanceRef instance = Tone("loop.ogg", 0.5)->Play(true, 0.0f);
    instance->Stop(2.0f);
    m_manager->Update();
    EXPECT_FALSE(instance->IsDonePlaying());
    // 1900 ms is still inside the two second fade.
    timer.Advance(1900);
    m_manager->Update();
    EXPECT_FALSE(instance->IsDonePlaying());
    // 2100 ms in total, past the fade.
    timer.Advance(200);
    m_manager->Update(); // the volume pass ends the fade and stops
    EXPECT_TRUE(instance->IsDonePlaying());
    m_manager->Update(); // and the next pass lets go of it
    // A count of 1 means the manager has released its reference.
    EXPECT_EQ(instance.use_count(), 1);
}

TEST_F(SoundManagerTest, InstanceStartedWhilePausedStaysSilentUntilResumed) {
    StartOnLoopback();
    const TSoundRef sound = Tone("tone.ogg", 1.0);
    // Pausing before Play shows that a new instance starts paused.
    m_manager->SetPaused(true);
    const TSoundInstanceRef instance = sound->Play(false, 0.0f);
    m_manager->Update();
    EXPECT_EQ(Peak(4096), 0.0f);
    m_manager->SetPaused(false);
    m_manager->Update();
    // The tone is well above 0.3 once it plays, while the paused render above was exactly silent.
    EXPECT_GT(Peak(4096), 0.3f);
}

TEST_F(SoundManagerTest, StopGroupStopsOnlyItsGroup) {
    StartOnDefaultDevice();
    const TSoundRef music = Tone("music.ogg", 0.5, "?group=1");
    const TSoundRef effect = Tone("effect.ogg", 0.5, "?group=2");
    ASSERT_EQ(music->GetGroup(), 1);
    const TSoundInstanceRef first = music->Play(true, 0.0f);
    const TSoundInstanceRef second = music->Play(true, 0.0f);
    const TSoundInstanceRef other = effect->Play(true, 0.0f);
    // Both instances of group 1 stop; the group 2 effect keeps playing.
    m_manager->StopGroup(1);
    EXPECT_TRUE(first->IsDonePlaying());
    EXPECT_TRUE(second->IsDonePlaying());
    EXPECT_FALSE(other->IsDonePlaying());
    EXPECT_EQ(first.use_count(), 1); // the manager let go at once
    // The manager still holds the playing instance, hence 2, while the stopped ones dropped to 1
    // at once.
    EXPECT_EQ(other.use_count(), 2);
    // -1 stops every group.
    m_manager->StopGroup(-1);
    EXPECT_TRUE(other->IsDonePlaying());
}

TEST_F(SoundManagerTest, StopSoundStopsEveryInstanceOfThatSound) {
    StartOnDefaultDevice();
    const TSoundRef one = Tone("one.ogg", 0.5);
    const TSoundRef two = Tone("two.ogg", 0.5);
    const TSoundInstanceRef a = one->Play(true, 0.0f), b = one->Play(true, 0.0f);
    const TSoundInstanceRef c = two->Play(true, 0.0f);
    // A null sound stops nothing.
    m_manager->StopSound(nullptr);
    EXPECT_FALSE(a->IsDonePlaying());
    // StopAll reaches only the instances of its own sound.
    one->StopAll();
    EXPECT_TRUE(a->IsDonePlaying());
    EXPECT_TRUE(b->IsDonePlaying());
    EXPECT_FALSE(c->IsDonePlaying());
}

TEST_F(SoundManagerTest, NotificationsWaitForTheirTimeAndComeOncePerPass) {
    platform::FakeTimer timer(5000);
    StartOnDefaultDevice();
    const TSoundRef sound = Tone("tone.ogg", 0.5);
    const TSoundInstanceRef instance = sound->Play(false, 0.0f);
    Receiver receiver, zero;
    // Each record names an instance, a receiver and a time; 500 is ahead of the clock, 0 is due at
    // once.
    m_manager->QueueNotification({instance, &receiver, 500});
    m_manager->QueueNotification({instance, &zero, 0});
    m_manager->DispatchCallbacks();
    EXPECT_TRUE(receiver.events.empty()); // ahead of the clock: queued again, once
    ASSERT_EQ(zero.events.size(), 1u);
    // The record with time 0 arrives as kDone, while the timed one below arrives as kMarker.
    EXPECT_EQ(zero.events[0].kind, KS50::TSoundCallBack::kDone);
    timer.Advance(499);
    m_manager->DispatchCallbacks();
    EXPECT_TRUE(receiver.events.empty());
    timer.Advance(1);
    m_manager->DispatchCallbacks();
    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0].kind, KS50::TSoundCallBack::kMarker);
    // Once delivered, a record is not delivered again.
    m_manager->DispatchCallbacks();
    EXPECT_EQ(receiver.events.size(), 1u);
}

TEST_F(SoundManagerTest, ARecordAddedByAReceiverWaitsForTheNextPass) {
    StartOnDefaultDevice();
    const TSoundInstanceRef instance = Tone("tone.ogg", 0.5)->Play(false, 0.0f);
    struct Requeuer : Receiver {
        void OnSoundEvent(const TSoundInstanceRef& heard, int32_t kind) override {
            Receiver::OnSoundEvent(heard, kind);
            // Queues a new record from inside the dispatch pass.
            KS50::TSoundManager::Instance()->QueueNotification({heard, this, 0});
        }
    } receiver;
    m_manager->QueueNotification({instance, &receiver, 0});
    m_manager->DispatchCallbacks();
    // The record added during the pass is not delivered in that same pass.
    EXPECT_EQ(receiver.events.size(), 1u);
    m_manager->DispatchCallbacks();
    EXPECT_EQ(receiver.events.size(), 2u);
    // Drops the record this receiver queued on its last call before the receiver goes out of
    // scope.
    KS50::TSoundManager::Instance()->RemoveCallBack(&receiver);
}

TEST_F(SoundManagerTest, DestroyedReceiverIsNeverCalled) {
    StartOnDefaultDevice();
    const TSoundInstanceRef instance = Tone("tone.ogg", 0.5)->Play(false, 0.0f);
    Receiver survivor;
    {
        Receiver gone;
        instance->SetCallBack(&gone);
        m_manager->QueueNotification({instance, &gone, 0});
        m_manager->QueueNotification({instance, &survivor, 0});
    }
    // As these checks show, destroying a receiver clears it from the instance it was set on and
    // from the queue.
    EXPECT_EQ(instance->GetCallBack(), nullptr);
    m_manager->DispatchCallbacks(); // would reach freed memory if it were called
    EXPECT_EQ(survivor.events.size(), 1u);
}

TEST_F(SoundManagerTest, ZeroLengthLoopingFileEndsWithoutHanging) {
    StartOnLoopback();
    // An empty sample list gives an Ogg file of zero length.
    const KS50::KString path = WriteOgg("empty.ogg", {}, 2);
    const TSoundRef sound = KS50::TSound::Get(path, true);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetDuration(), 0.0f);
    Receiver receiver;
    const TSoundInstanceRef instance = sound->Play(true, 0.0f);
    instance->SetCallBack(&receiver);
    for (int pass = 0; pass < 3; ++pass) {
        m_manager->Update();
        // Each pass renders a half's worth of frames so the voice's halves take turns.
        Peak(KS50::TSoundInstanceData::kHalfSize / 4);
    }
    EXPECT_TRUE(instance->IsDonePlaying());
    m_manager->DispatchCallbacks();
    ASSERT_FALSE(receiver.events.empty());
    // An empty looping sound still ends with a kDone event.
    EXPECT_EQ(receiver.events[0].kind, KS50::TSoundCallBack::kDone);
}

} // namespace
