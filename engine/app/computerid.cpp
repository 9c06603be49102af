/*
 * Derives the computer's id text from a 64-bit FNV-1a hash of the first network adapter's address,
 * or else from 64 bits of a fresh GUID, printed as 16 upper-case hexadecimal digits.
 */
#include "computerid.h"

#include <cinttypes>
#include <vector>

#include "engine/base/guid.h"
#include "platform/os/networkadapter.h"

namespace KS50 {

namespace {

// FNV-1a, 64 bits, so that addresses of any length give 16 characters.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

} // namespace

KString ComputeComputerId(KString& id) {
    std::vector<uint8_t> address;
    uint64_t value = 0;
    TGuid guid;
    // When neither the adapter address nor a GUID can be had, the value stays 0 and the id is
    // sixteen zeros.
    if (platform::FirstAdapterAddress(address))
        value = Fingerprint(address);
    else if (CreateGuid(guid))
        value = (static_cast<uint64_t>(guid.words[0]) << 32) | guid.words[3];
    // The id is written into the caller's string and also returned.
    id = KString::Printf("%016" PRIX64, value);
    return id;
}

} // namespace KS50
