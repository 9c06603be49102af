// Feeds arbitrary bytes to the settings loader as "assets/settings.xml".

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/loadsettings.h"
#include "platform/os/currentfolder.h"
#include "tests/support/tempfolder.h"

namespace {

// The settings file sits in a folder of the run's own, removed when it ends.
const testsupport::TempFolder& SettingsFolder() {
    static const testsupport::TempFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const testsupport::TempFolder& folder = SettingsFolder();
    folder.Write("assets/settings.xml", std::string(reinterpret_cast<const char*>(data), size));
    // The loader reads from the current folder; the fuzzer's own paths are
    // relative to the one it started in.
    const std::string before = platform::GetCurrentFolder();
    if (!platform::SetCurrentFolder(folder.Path())) std::abort();
    KS50::LoadSettings();
    if (!platform::SetCurrentFolder(before)) std::abort();
    return 0;
}
