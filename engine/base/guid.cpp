#include "guid.h"

#include "engine/base/mersennetwister.h"

#include "platform/os/randomsource.h"

namespace KS50 {

namespace {

constexpr int32_t kSeedGuids = 3;

uint32_t LittleEndianWord(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

bool CreateGuid(TGuid& guid) {
    unsigned char bytes[16];
    if (!platform::FillRandomBytes(bytes, sizeof bytes)) {
        guid = TGuid();
        return false;
    }
    // Version 4 in the top nibble of Data3 (byte 7) and the RFC 4122 variant in
    // the top bits of Data4's first byte (byte 8), as system-made GUIDs carry.
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    for (int32_t i = 0; i < 4; ++i)
        guid.words[i] = LittleEndianWord(bytes + 4 * i);
    return true;
}

bool SeedFromNewGuids(TMersenneTwister& generator) {
    uint32_t key[kSeedGuids * 4];
    for (int32_t g = 0; g < kSeedGuids; ++g) {
        TGuid guid;
        if (!CreateGuid(guid)) return false;
        for (int32_t w = 0; w < 4; ++w)
            key[g * 4 + w] = guid.words[w];
    }
    generator.SeedByArray(key, kSeedGuids * 4);
    return true;
}

} // namespace KS50
