#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/assethooks.h"
#include "engine/base/mutex.h"
#include "tests/engine/assets/testasset.h"

using namespace KS50;
using assettest::LoadOrder;
using assettest::MakeAsset;
using assettest::Signal;
using assettest::TestAsset;

using Names = std::vector<std::string>;

namespace {

void UseFrameMutex(TMutex& frame) {
    TAssetHooks hooks;
    hooks.frameMutex = [&frame] { return &frame; };
    SetAssetHooks(std::move(hooks));
}

} // namespace

class Loader : public assettest::LoaderTest {};

TEST_F(Loader, TwoQueuedLoadsOfOneAssetRunDoLoadOnce) {
    auto asset = MakeAsset();
    loader->Pause(); // both requests wait until the loader may go on
    asset->Load(false);
    asset->Load(false);
    loader->Resume();
    WaitForQueue();
    EXPECT_EQ(asset->loads.load(), 1);
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
}

TEST_F(Loader, AFailedLoadIsNotTriedAgainWithoutANewRequest) {
    auto asset = MakeAsset();
    asset->result = false;
    loader->Pause();
    asset->Load(false);
    loader->Load(asset, false); // a second request that does not reset the state
    loader->Resume();
    WaitForQueue();
    EXPECT_EQ(asset->loads.load(), 1);
    EXPECT_EQ(asset->GetLoadState(), kAssetFailed);
}

TEST_F(Loader, ALoadOfALoadedAssetLoadsItAgain) {
    auto asset = MakeAsset();
    asset->LoadNow();
    ASSERT_EQ(asset->GetLoadState(), kAssetLoaded);
    loader->Pause();
    asset->Load(false);
    EXPECT_EQ(asset->GetLoadState(), kAssetNotLoaded);
    loader->Resume();
    WaitForQueue();
    EXPECT_EQ(asset->loads.load(), 2);
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
}

// The loader is held inside the first load, which needs the frame mutex that
// the caller holds; a now-load lets go of the mutex while it waits.
TEST_F(Loader, ANowLoadJumpsTheQueueAndReleasesTheFrameMutexWhileItWaits) {
    TMutex frame;
    UseFrameMutex(frame);
    LoadOrder order;
    Signal blocking;
    auto blocker = MakeAsset("blocker", &order);
    blocker->during = [&](TestAsset&) {
        blocking.Raise();
        TMutexLock drawing(&frame);
    };
    auto first = MakeAsset("first", &order), wanted = MakeAsset("wanted", &order),
         last = MakeAsset("last", &order);
    frame.Lock();
    frame.Lock(); // held twice, as inside a frame that locked it again
    blocker->Load(false);
    blocking.Wait();
    first->Load(false);
    wanted->Load(false);
    last->Load(false);

    wanted->LoadNow();
    EXPECT_EQ(wanted->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(frame.GetLockCount(), 2);
    frame.Unlock();
    frame.Unlock();
    WaitForQueue();
    EXPECT_EQ(order.Names(), (Names{"blocker", "wanted", "first", "last"}));
    EXPECT_EQ(wanted->loads.load(), 1);
}

TEST_F(Loader, ANowLoadOfTheAssetUnderWayReturnsWhenThatLoadEnds) {
    TMutex frame;
    UseFrameMutex(frame);
    Signal loading;
    auto asset = MakeAsset();
    asset->during = [&](TestAsset&) {
        loading.Raise();
        TMutexLock drawing(&frame);
    };
    frame.Lock();
    asset->Load(false);
    loading.Wait();
    asset->LoadNow();
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
    frame.Unlock();
    WaitForQueue();
    EXPECT_EQ(asset->loads.load(), 1);
}

// The load under way when a pause begins finishes, then goes back to the
// queue; so may one more that the loader took before the pause held it. No
// load starts while the pause holds the loader.
TEST_F(Loader, PauseHoldsTheThreadBetweenLoadsAndResumeLetsItGoOn) {
    LoadOrder order;
    Signal loading;
    std::atomic<bool> pauseHeld{false};
    std::atomic<int> startedWhileHeld{0};
    auto inFlight = MakeAsset("inflight", &order), waiting = MakeAsset("waiting", &order);
    auto note = [&](TestAsset&) { startedWhileHeld += pauseHeld ? 1 : 0; };
    waiting->during = note;
    inFlight->during = [&](TestAsset& self) {
        note(self);
        if (self.loads > 1) return;
        loading.Raise();
        while (loader->IsRunning())
            std::this_thread::yield();
    };
    inFlight->Load(false);
    loading.Wait();
    waiting->Load(false);
    loader->Pause(); // returns once the load under way has ended
    pauseHeld = true;
    EXPECT_FALSE(loader->IsRunning());
    EXPECT_EQ(inFlight->GetLoadState(), kAssetNotLoaded);
    EXPECT_EQ(waiting->GetLoadState(), kAssetNotLoaded);
    pauseHeld = false;
    loader->Resume();
    WaitForQueue();
    EXPECT_EQ(startedWhileHeld.load(), 0);
    EXPECT_EQ(inFlight->loads.load(), 2);
    EXPECT_EQ(inFlight->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(waiting->GetLoadState(), kAssetLoaded);
}

// The first load aborts itself, as a screen-mode change would while it runs.
TEST_F(Loader, AnAbortedLoadGoesBackToTheEndOfTheQueueWithStateZero) {
    LoadOrder order;
    Signal nextStarted;
    int32_t abortedStateSeen = -1;
    bool abortSeenByLoader = false;
    auto aborted = MakeAsset("aborted", &order), next = MakeAsset("next", &order);
    aborted->during = [&](TestAsset& self) {
        if (self.loads > 1) return;
        loader->AbortCurrent();
        abortSeenByLoader = loader->ShouldAbort();
    };
    next->during = [&](TestAsset& self) {
        if (self.loads > 1) return;
        abortedStateSeen = aborted->GetLoadState();
        nextStarted.Raise();
    };
    loader->Pause();
    aborted->Load(false);
    next->Load(false);
    loader->Resume();
    nextStarted.Wait();
    EXPECT_TRUE(abortSeenByLoader);
    EXPECT_FALSE(loader->ShouldAbort()); // only the loader thread is told
    EXPECT_EQ(abortedStateSeen, kAssetNotLoaded);
    WaitForQueue(); // a new request clears the abort and wakes the loader
    const Names names = order.Names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"aborted", "next", "aborted"}));
    EXPECT_EQ(aborted->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(next->GetLoadState(), kAssetLoaded);
}

TEST_F(Loader, WithoutADeviceANowLoadReturnsAtOnce) {
    TAssetHooks hooks;
    hooks.noDevice = [] { return true; };
    SetAssetHooks(std::move(hooks));
    auto asset = MakeAsset();
    loader->Pause();
    asset->LoadNow();
    EXPECT_EQ(asset->GetLoadState(), kAssetNotLoaded);
    loader->Resume();
    WaitForQueue();
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
}

TEST_F(Loader, ANowLoadOnTheLoaderThreadReturnsWithoutLoading) {
    auto inner = MakeAsset();
    auto outer = MakeAsset();
    int32_t innerState = -1;
    outer->during = [&](TestAsset&) {
        inner->LoadNow();
        innerState = inner->GetLoadState();
    };
    outer->Load(false);
    WaitForQueue();
    EXPECT_EQ(innerState, kAssetNotLoaded);
    EXPECT_EQ(inner->loads.load(), 0);
}

// The loader parks the last reference to a queued asset; it goes on the next
// poll of a now-load, on the polling thread.
TEST_F(Loader, AParkedReferenceIsDroppedByTheNextPollNotBefore) {
    std::weak_ptr<TestAsset> watched;
    {
        auto asset = MakeAsset();
        watched = asset;
        asset->Load(false);
    }
    WaitForQueue();
    EXPECT_FALSE(watched.expired());
    manager->ServiceLoader();
    EXPECT_TRUE(watched.expired());
}

// The loader thread hands its last reference to DeferRelease; dropping the
// parked list there would kill the asset on the loader thread.
TEST_F(Loader, DeferredReferencesAreDroppedOffTheLoaderThread) {
    auto deferred = MakeAsset();
    std::weak_ptr<TestAsset> watched = deferred;
    auto holder = MakeAsset();
    holder->during = [&deferred](TestAsset&) {
        const std::shared_ptr<TestAsset> last = std::move(deferred);
        TAssetManager::Instance()->DeferRelease(last);
        TLoader::Instance()->ReleaseParked();
    };
    holder->Load(false);
    WaitForQueue();
    EXPECT_FALSE(watched.expired());
    manager->ServiceLoader();
    EXPECT_TRUE(watched.expired());
}

// The check every test makes at its end counts an asset that dies on the
// loader thread; this one makes one die there on purpose.
TEST_F(Loader, TheDestructorCheckSeesAnAssetThatDiesOnTheLoaderThread) {
    auto killer = MakeAsset();
    auto victim = MakeAsset();
    killer->during = [&victim](TestAsset&) { victim.reset(); };
    killer->Load(false);
    WaitForQueue();
    EXPECT_EQ(TestAsset::diedOnLoaderThread.exchange(0), 1);
}

TEST(LoaderLifetime, InstanceIsTheLiveLoaderAndStopRequestsAreSeen) {
    EXPECT_EQ(TLoader::Instance(), nullptr);
    EXPECT_FALSE(IsLoaderStopping());
    {
        TLoader loader;
        EXPECT_EQ(TLoader::Instance(), &loader);
        EXPECT_TRUE(loader.IsRunning());
        loader.RequestStop();
        EXPECT_TRUE(IsLoaderStopping());
    }
    EXPECT_EQ(TLoader::Instance(), nullptr);
}
