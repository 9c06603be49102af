// Feeds arbitrary bytes to the settings loader as "assets/settings.xml" in a
// working folder of its own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/loadsettings.h"
#include "platform/os/currentfolder.h"
#include "tests/support/tempfolder.h"

namespace {

// The folder is entered once and removed when the run ends.
const std::string& SettingsPath() {
    static const testsupport::TempFolder folder;
    static const std::string path = [] {
        folder.Write("assets/settings.xml", "");
        platform::SetCurrentFolder(folder.Path());
        return folder / "assets/settings.xml";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(SettingsPath().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
    KS50::LoadSettings();
    return 0;
}
