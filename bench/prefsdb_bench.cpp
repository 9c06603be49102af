// The preferences database: 1,000 integer writes that each commit, and
// 100,000 string reads of the current player, which the value cache serves.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/kstring.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "engine/files/prefsdb.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr int kWrites = 1000;
constexpr int kReads = 100000;

// A user folder of its own for the whole run.
struct UserFolder {
    testsupport::TempFolder folder;

    UserFolder() {
        KS50::SetUserFolders(folder.Path().c_str(), "", "");
        KS50::SetSetting("encryptionkey", "Qu1llonPrefs");
        KS50::SetSetting("installkey", "/opt/kestrel");
    }
};

void UseUserFolder() {
    static UserFolder folder;
}

void SetIntWithCommit(benchmark::State& state) {
    UseUserFolder();
    KS50::TPrefsDB db(true);
    int32_t value = 0;
    for (auto _ : state)
        db.SetInt("score", ++value, 0, true);
    state.SetItemsProcessed(state.iterations());
}

void CachedGetString(benchmark::State& state) {
    UseUserFolder();
    KS50::TPrefsDB db(true);
    db.SetString("name", "Alice", 0, true);
    db.SetCurrentUser(0);
    const KS50::KString key("name");
    const KS50::KString fallback("nobody");
    for (auto _ : state)
        benchmark::DoNotOptimize(db.GetString(key, fallback, -2));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(SetIntWithCommit)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(CachedGetString)->Iterations(kReads)->Unit(benchmark::kNanosecond);
