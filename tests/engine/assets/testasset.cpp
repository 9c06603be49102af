/*
 * Implements the test helpers: a one-shot signal, a locked log of names, TestAsset's counting
 * DoLoad and its destructor check, and the fixture that runs a manager with a live loader. SetUp
 * clears the hooks and the death counter before it builds the loader. TearDown destroys the loader
 * first, so assets freed during shutdown are counted before the check that none died on the loader
 * thread.
 */
#include "testasset.h"

#include "engine/assets/assethooks.h"

namespace assettest {

std::atomic<int> TestAsset::diedOnLoaderThread{0};

void Signal::Raise() {
    std::lock_guard lock(m_mutex);
    m_raised = true;
    m_changed.notify_all();
}

void Signal::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_raised; });
}

void LoadOrder::Note(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_names.push_back(name);
}

std::vector<std::string> LoadOrder::Names() {
    std::lock_guard lock(m_mutex);
    return m_names;
}

// Instance may be null here, so the loader-thread test is guarded.
TestAsset::~TestAsset() {
    KS50::TLoader* loader = KS50::TLoader::Instance();
    if (loader && loader->IsLoaderThread()) ++diedOnLoaderThread;
}

bool TestAsset::DoLoad() {
    ++loads;
    if (order) order->Note(name);
    if (during) during(*this);
    return result;
}

std::shared_ptr<TestAsset> MakeAsset(const std::string& name, LoadOrder* order) {
    return std::make_shared<TestAsset>(name, order);
}

// The loader pointer is read only after the manager's first ServiceLoader call.
RunningLoader::RunningLoader() : manager(std::make_unique<KS50::TAssetManager>()) {
    manager->ServiceLoader();
    loader = KS50::TLoader::Instance();
}

// A paused loader is resumed before Stop. Parked references are released before the manager is
// destroyed.
RunningLoader::~RunningLoader() {
    if (!loader->IsRunning()) loader->Resume();
    loader->Stop();
    loader->RequestStop();
    loader->ReleaseParked();
    manager.reset();
}

void LoaderTest::SetUp() {
    KS50::SetAssetHooks({});
    TestAsset::diedOnLoaderThread = 0;
    m_running = std::make_unique<RunningLoader>();
    manager = m_running->manager.get();
    loader = m_running->loader;
}

void LoaderTest::TearDown() {
    m_running.reset();
    KS50::SetAssetHooks({});
    EXPECT_EQ(TestAsset::diedOnLoaderThread.load(), 0);
}

// The fence is queued last. Its DoLoad raises the signal on the loader thread, so with
// first-in-first-out service every earlier load has ended once Wait returns.
void RunningLoader::WaitForQueue() {
    Signal reached;
    auto fence = MakeAsset();
    fence->during = [&reached](TestAsset&) { reached.Raise(); };
    fence->Load(false);
    reached.Wait();
}

} // namespace assettest
