#pragma once
// Assets for loader and cache tests: DoLoad counts its calls in order and runs
// a hook of the test, and every destructor notes whether it ran on the loader
// thread. RunningLoader gives a test a manager with a running loader and stops
// it the way the platform's shutdown does; LoaderTest also checks at the end
// that no asset died on the loader thread.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"

namespace assettest {

// A one-shot signal between threads.
class Signal {
public:
    void Raise();
    void Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

// Names of the assets in the order their DoLoad began.
class LoadOrder {
public:
    void Note(const std::string& name);
    std::vector<std::string> Names();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

class TestAsset : public KS50::TAsset {
public:
    explicit TestAsset(std::string name = "", LoadOrder* order = nullptr)
        : name(std::move(name)), order(order) {}
    ~TestAsset() override;
    bool DoLoad() override;
    void Release() override { ++releases; }
    void Restore() override { ++restores; }

    // Assets that died on the loader thread, in this process.
    static std::atomic<int> diedOnLoaderThread;

    const std::string name;
    LoadOrder* const order;
    std::atomic<int> loads{0};
    std::atomic<int> releases{0};
    std::atomic<int> restores{0};
    bool result = true;
    // Run inside DoLoad before it answers, on the loader thread.
    std::function<void(TestAsset&)> during;
};

std::shared_ptr<TestAsset> MakeAsset(const std::string& name = "", LoadOrder* order = nullptr);

class RunningLoader {
public:
    RunningLoader();
    ~RunningLoader();
    RunningLoader(const RunningLoader&) = delete;
    RunningLoader& operator=(const RunningLoader&) = delete;

    // Returns once every load queued before it has ended: the loader serves
    // one request at a time, first in first out.
    void WaitForQueue();

    std::unique_ptr<KS50::TAssetManager> manager;
    KS50::TLoader* loader = nullptr;
};

class LoaderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void WaitForQueue() { m_running->WaitForQueue(); }

    KS50::TAssetManager* manager = nullptr;
    KS50::TLoader* loader = nullptr;

private:
    std::unique_ptr<RunningLoader> m_running;
};

} // namespace assettest
