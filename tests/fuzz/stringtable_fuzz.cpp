// Feeds arbitrary bytes to the string table as a string file, plain and in
// its compressed form: both must give the same table, and every text looked
// up answers without a crash.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/files/fileregistry.h"
#include "engine/files/stringtable.h"

namespace {

std::string LittleEndian32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The "ZXML" form of the bytes, with header sizes that match the stream.
std::string Compressed(const uint8_t* data, size_t size) {
    uLongf packed = compressBound(size);
    std::string stream(packed, '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &packed, data, size) != Z_OK)
        std::abort();
    stream.resize(packed);
    return "ZXML" + LittleEndian32(static_cast<uint32_t>(packed)) +
           LittleEndian32(static_cast<uint32_t>(size)) + stream;
}

// Loads the bytes as a file; false only for a damaged compressed form.
bool LoadBytes(KS50::TStringTable& table, const std::string& bytes) {
    static const char empty = 0;
    const KS50::KString name("fuzz:strings.xml");
    KS50::RegisterMemoryFile(name, bytes.empty() ? &empty : bytes.data(), bytes.size());
    const bool loaded = table.Load(name);
    KS50::RegisterMemoryFile(name, nullptr, 0);
    return loaded;
}

// The labels the table offers the Flash host, and their expanded texts.
std::vector<std::string> Entries(const KS50::TStringTable& table) {
    std::vector<KS50::KString> labels;
    table.CollectFlashEntries(labels);
    std::vector<std::string> entries;
    for (const KS50::KString& label : labels) {
        entries.push_back(label.CStr());
        entries.push_back(table.GetString(label, "1", "%%", "%FLASH_1%").CStr());
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string plain(reinterpret_cast<const char*>(data), size);
    KS50::TStringTable table;
    const bool loaded = LoadBytes(table, plain);
    // A compressed input would only be wrapped a second time.
    if (plain.compare(0, 4, "ZXML") == 0) return 0;
    KS50::TStringTable inflated;
    if (!loaded || !LoadBytes(inflated, Compressed(data, size))) std::abort();
    if (Entries(table) != Entries(inflated)) std::abort();
    return 0;
}
