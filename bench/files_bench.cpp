// Opening and reading small files: 1,000 entries of one pack against 1,000
// loose files, each opened through the registry and read whole.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/files/assetfolders.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/pack.h"
#include "tests/support/packbuilder.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr int kFiles = 1000;
// Every file, packed or loose, holds this many bytes, which matches the read buffer.
constexpr size_t kFileSize = 200;

std::string EntryName(int i) {
    // Names run from f0.txt to f999.txt.
    return "f" + std::to_string(i) + ".txt";
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds both layouts once in a temporary folder and registers them as
// "pack/..." (packed) and "loose:..." (on disk).
struct FileSet {
    testsupport::TempFolder temporary;
    // Declared after temporary, so temporary is constructed first and its path is ready when this
    // member is set.
    std::filesystem::path folder = temporary.Path();

    FileSet() {
        std::filesystem::create_directories(folder / "loose");
        std::vector<testsupport::PackFile> entries;
        for (int i = 0; i < kFiles; ++i) {
            // File i is filled with one letter that cycles through a to z, so file 27 holds 200
            // copies of 'b'.
            const std::string content(kFileSize, static_cast<char>('a' + i % 26));
            entries.push_back({"pack/" + EntryName(i), content});
            WriteBytes(folder / "loose" / EntryName(i), content);
        }
        WriteBytes(folder / "files.qxp", testsupport::BuildPack(entries));
        KS50::OpenPack(KS50::GetFileRegistry(), ("::" + (folder / "files.qxp").string()).c_str());
        // Files in the loose folder are registered under the "loose:" prefix, which OpenAndReadAll
        // puts before each name.
        KS50::ScanAssetFolder((folder / "loose").c_str(), "loose:");
    }
};

const FileSet& Files() {
    static FileSet files;
    return files;
}

void OpenAndReadAll(benchmark::State& state, const std::string& prefix) {
    // Builds and registers both file sets on first use, before any name is opened.
    Files();
    std::vector<KS50::KString> names;
    for (int i = 0; i < kFiles; ++i)
        names.emplace_back((prefix + EntryName(i)).c_str());
    char buffer[kFileSize];
    for (auto _ : state) {
        int64_t bytes = 0;
        for (const KS50::KString& name : names) {
            KS50::TFile file;
            if (!file.Open(name, KS50::kFileRead)) state.SkipWithError("open failed");
            bytes += file.Read(buffer, static_cast<int32_t>(kFileSize));
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    // Reports bytes as iterations times 1,000 files times 200 bytes, so 10 iterations count as
    // 2,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

void PackEntries(benchmark::State& state) {
    // Pack entries were stored with the "pack/" prefix, so the names match as built.
    OpenAndReadAll(state, "pack/");
}
void LooseFiles(benchmark::State& state) {
    OpenAndReadAll(state, "loose:");
}

} // namespace

BENCHMARK(PackEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(LooseFiles)->Unit(benchmark::kMicrosecond);
