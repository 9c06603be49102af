// The loader's overhead per asset: 1,000 small pack entries loaded through
// queued requests on the loader thread, beside the same files opened and read
// directly on one thread.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/base/kstring.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/pack.h"
#include "tests/support/packbuilder.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr int kFiles = 1000;
constexpr int32_t kFileSize = 200;

KS50::KString EntryName(int i) {
    return ("bench/f" + std::to_string(i) + ".bin").c_str();
}

// Opens and reads one entry whole; the byte count read.
int32_t ReadWhole(const KS50::KString& name) {
    char buffer[kFileSize];
    KS50::TFile file;
    return file.Open(name, KS50::kFileRead) ? file.Read(buffer, kFileSize) : -1;
}

// Builds one pack of kFiles entries in a temporary folder and registers it.
struct PackedFiles {
    testsupport::TempFolder temporary;

    PackedFiles() {
        std::vector<testsupport::PackFile> entries;
        for (int i = 0; i < kFiles; ++i)
            entries.push_back({EntryName(i).CStr(), std::string(kFileSize, 'a' + i % 26)});
        const std::filesystem::path pack = std::filesystem::path(temporary.Path()) / "bench.qxp";
        std::ofstream(pack, std::ios::binary) << testsupport::BuildPack(entries);
        KS50::OpenPack(KS50::GetFileRegistry(), ("::" + pack.string()).c_str());
    }
};

void EnsurePack() {
    static PackedFiles files;
}

class FileAsset : public KS50::TAsset {
public:
    explicit FileAsset(KS50::KString name) : m_name(std::move(name)) {}
    bool DoLoad() override { return ReadWhole(m_name) == kFileSize; }

private:
    KS50::KString m_name;
};

// Queued after a batch: the loader serves one request at a time, first in
// first out, so when its load begins the whole batch has been served.
class Fence : public KS50::TAsset {
public:
    bool DoLoad() override {
        std::lock_guard lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        return true;
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_reached; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
};

void QueuedLoads(benchmark::State& state) {
    EnsurePack();
    KS50::TAssetManager manager;
    manager.ServiceLoader();
    std::vector<KS50::TAssetRef> assets;
    for (int i = 0; i < kFiles; ++i)
        assets.push_back(std::make_shared<FileAsset>(EntryName(i)));
    for (auto _ : state) {
        for (const KS50::TAssetRef& asset : assets)
            asset->Load(false);
        auto fence = std::make_shared<Fence>();
        fence->Load(false);
        fence->Wait();
        manager.ServiceLoader();
    }
    KS50::TLoader* loader = KS50::TLoader::Instance();
    loader->Stop();
    loader->RequestStop();
    loader->ReleaseParked();
    for (const KS50::TAssetRef& asset : assets)
        if (asset->GetLoadState() != KS50::kAssetLoaded) state.SkipWithError("a load failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void DirectReads(benchmark::State& state) {
    EnsurePack();
    std::vector<KS50::KString> names;
    for (int i = 0; i < kFiles; ++i)
        names.push_back(EntryName(i));
    for (auto _ : state) {
        int64_t bytes = 0;
        for (const KS50::KString& name : names)
            bytes += ReadWhole(name);
        if (bytes != int64_t{kFiles} * kFileSize) state.SkipWithError("a read failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

} // namespace

BENCHMARK(QueuedLoads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DirectReads)->Unit(benchmark::kMicrosecond)->UseRealTime();
