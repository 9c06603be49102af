// Feeds arbitrary bytes to the INI parser, on a fresh file and merged into
// what they left, then reads every key back through each getter.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/support/inifile.h"

namespace {

void ReadEverything(IniFile_t& file) {
    for (const auto& [name, section] : file.Sections()) {
        for (const auto& [key, entry] : section.Keys()) {
            std::string value;
            section.GetString(key, "default", value);
            section.GetInt(key, -1);
            IniGetFloat(section, key, -1.0f);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    IniFile_t file;
    file.Parse(bytes, size, true);
    // The same bytes again, merged into what they left.
    file.Parse(bytes, size, false);
    ReadEverything(file);
    file.GetSection(std::string(bytes, size < 16 ? size : 16)).GetInt("", 0);
    return 0;
}
