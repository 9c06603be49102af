// Feeds arbitrary bytes to the pack reader as a pack file, then opens every
// entry it registered and reads it whole, forwards and backwards.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/pack.h"
#include "tests/support/tempfolder.h"

namespace {

// A folder of its own for the pack file, removed when the run ends.
std::string PackPath() {
    static const testsupport::TempFolder folder;
    return folder / "fuzz.qxp";
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool whole = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
}

void ReadEntry(const KS50::KString& name) {
    KS50::TFile file;
    if (!file.Open(name, KS50::kFileRead)) return;
    std::vector<uint8_t> bytes(4096);
    while (file.Read(bytes.data(), static_cast<int32_t>(bytes.size())) > 0) {
    }
    file.Seek(-1, KS50::kSeekEnd);
    for (int step = 0; step < 64 && file.Tell() > 0; ++step) {
        file.UngetChar();
        file.Read(bytes.data(), 1);
        file.Seek(-2, KS50::kSeekCurrent);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = PackPath();
    if (!WriteFile(path, data, size)) std::abort();
    KS50::ClearFileRegistry();
    KS50::OpenPack(KS50::GetFileRegistry(), KS50::KString("::") + path.c_str());
    std::vector<KS50::KString> names;
    for (const auto& entry : KS50::GetFileRegistry())
        names.push_back(entry.first);
    for (const KS50::KString& name : names)
        ReadEntry(name);
    return 0;
}
