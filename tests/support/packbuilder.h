#pragma once
// Builds pack files in memory: "QXPK", the entry count, the directory, then
// the entries' bytes. The pieces are public so that tests can assemble
// damaged packs by hand.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PackFile {
    std::string name;
    std::string content;
};

inline void AppendUint32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void AppendPackEntry(std::string& out, const std::string& name, uint32_t offset,
                            uint32_t size) {
    out += static_cast<char>(name.size());
    out += name;
    AppendUint32(out, offset);
    AppendUint32(out, size);
}

inline std::string PackHeader(uint32_t count) {
    std::string out = "QXPK";
    AppendUint32(out, count);
    return out;
}

// A well-formed pack; names up to 255 bytes.
inline std::string BuildPack(const std::vector<PackFile>& files) {
    size_t directory = 8;
    for (const PackFile& file : files)
        directory += 1 + file.name.size() + 8;
    std::string out = PackHeader(static_cast<uint32_t>(files.size()));
    uint32_t offset = static_cast<uint32_t>(directory);
    for (const PackFile& file : files) {
        AppendPackEntry(out, file.name, offset, static_cast<uint32_t>(file.content.size()));
        offset += static_cast<uint32_t>(file.content.size());
    }
    for (const PackFile& file : files)
        out += file.content;
    return out;
}

} // namespace testsupport
