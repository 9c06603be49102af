// Feeds arbitrary bytes to the text table as "termins.txt" through the INI
// reader, then looks up every stored key and a few that are not stored.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/files/fileregistry.h"
#include "game/support/inifile.h"
#include "game/support/termins.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = "termins.txt";
    KS50::RegisterMemoryFile(path, data, size);
    TTermins* table = TTermins::Instance();
    table->Load(path);
    IniFile_t file;
    file.Load(path, true);
    // The value of the last section that holds a key, lower-cased; every
    // lookup gives exactly those bytes back.
    std::map<std::string, std::string> expected;
    for (const auto& [name, section] : file.Sections())
        for (const auto& [key, entry] : section.Keys())
            expected[Lower(key)] = entry.first;
    for (const auto& [key, value] : expected) {
        const KS50::KString narrow = table->Get(key);
        if (std::string(narrow.CStr(), static_cast<size_t>(narrow.ByteLength())) != value)
            std::abort();
    }
    const std::string raw(reinterpret_cast<const char*>(data), size < 32 ? size : 32);
    table->Get(raw);
    table->GetWide(raw);
    TTermins::Destroy();
    KS50::RegisterMemoryFile(path, nullptr, 0);
    return 0;
}
