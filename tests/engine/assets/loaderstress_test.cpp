// 1,000 small assets asked for now and queued from 8 threads through the
// cache, while the main thread pauses and resumes the loader. Assets die as
// soon as nobody holds them (requests may then make them again), so the check
// of LoaderTest that no asset dies on the loader thread is exercised too.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/files/fileregistry.h"
#include "tests/engine/assets/testasset.h"

using namespace KS50;
using assettest::TestAsset;

namespace {

constexpr int kAssets = 1000;
constexpr int kThreads = 8;
constexpr int kRequestsPerPause = 50;

// What an asset leaves behind when it dies.
struct Record {
    std::atomic<int> loads{0};
    std::atomic<int> finalState{-1};
    std::atomic<bool> loadedAtNonZeroState{false};
};

class StressAsset : public TestAsset {
public:
    explicit StressAsset(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
    ~StressAsset() override {
        m_record->loads = loads.load();
        m_record->finalState = GetLoadState();
    }
    bool DoLoad() override {
        if (GetLoadState() != kAssetNotLoaded) m_record->loadedAtNonZeroState = true;
        return TestAsset::DoLoad();
    }

private:
    std::shared_ptr<Record> m_record;
};

struct Records {
    std::mutex mutex;
    std::vector<std::shared_ptr<Record>> all;

    TAssetRef Make() {
        auto record = std::make_shared<Record>();
        {
            std::lock_guard lock(mutex);
            all.push_back(record);
        }
        // Queued at once, as the real makers do.
        TAssetRef asset = std::make_shared<StressAsset>(record);
        asset->Load(false);
        return asset;
    }
};

// Requests made so far; the main thread pauses once per batch of them.
class Progress {
public:
    void Add(bool finished) {
        std::lock_guard lock(m_mutex);
        ++(finished ? m_finished : m_requests);
        m_changed.notify_all();
    }
    // False once every worker has finished.
    bool WaitForMore(int requests) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_requests >= requests || m_finished == kThreads; });
        return m_finished < kThreads;
    }
    int Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_requests = 0;
    int m_finished = 0;
};

std::string NameOf(int index) {
    return "stress/" + std::to_string(index) + ".png";
}

// Every name resolves: the registry knows them all as one-byte memory files.
void RegisterNames(bool registered) {
    static const char kByte = 0;
    for (int i = 0; i < kAssets; ++i)
        RegisterMemoryFile(NameOf(i).c_str(), registered ? &kByte : nullptr, 1);
}

} // namespace

class LoaderStress : public assettest::LoaderTest {};

TEST_F(LoaderStress, ThousandAssetsFromEightThreadsWhileTheMainThreadPauses) {
    Records records;
    TAssetHooks hooks;
    hooks.texture = [&records](const KString&) { return records.Make(); };
    SetAssetHooks(std::move(hooks));
    RegisterNames(true);
    Progress progress;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([this, t, &progress] {
            for (int n = 0; n < kAssets; ++n) {
                const int index = (n * 7 + t * 131) % kAssets; // each thread its own order
                const bool now = (n + t) % 2 == 0;
                if (!manager->LoadAsset(NameOf(index).c_str(), now, false))
                    ADD_FAILURE() << "no asset for " << index;
                progress.Add(false);
            }
            progress.Add(true);
        });
    }
    int pauses = 0;
    while (progress.WaitForMore((pauses + 1) * kRequestsPerPause)) {
        loader->Pause();
        ++pauses;
        std::this_thread::yield();
        loader->Resume();
    }
    for (std::thread& worker : workers)
        worker.join();
    RegisterNames(false);
    WaitForQueue();
    manager->ServiceLoader(); // the last parked references: every asset is gone now

    EXPECT_EQ(progress.Requests(), kAssets * kThreads);
    std::lock_guard lock(records.mutex);
    ASSERT_GE(records.all.size(), static_cast<size_t>(kAssets));
    int extraLoads = 0;
    for (const auto& record : records.all) {
        ASSERT_EQ(record->finalState.load(), kAssetLoaded)
            << "an asset that never loaded, or lives";
        EXPECT_FALSE(record->loadedAtNonZeroState.load());
        extraLoads += record->loads.load() - 1;
    }
    // A load runs again only when a pause sent it back to the queue.
    EXPECT_LE(extraLoads, pauses);
    RecordProperty("pauses", pauses);
    RecordProperty("assets", static_cast<int>(records.all.size()));
}
