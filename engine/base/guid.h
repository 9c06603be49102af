#pragma once
// New GUIDs as four 32-bit words, and the random seeding made from them.

#include <cstdint>

namespace KS50 {

class TMersenneTwister;

// The 16 bytes of a GUID as four words: Data1; Data2 and Data3 as they lie in
// memory (little-endian); the first four bytes of Data4; the last four.
struct TGuid {
    uint32_t words[4] = {};
};

// A new random (version 4) GUID. False when the system's random source fails;
// the record is then all zero.
bool CreateGuid(TGuid& guid);
// Seeds the generator by array from three new GUIDs (twelve words, the first
// GUID first), so that every run draws a different sequence. False, with the
// generator unchanged, when a GUID cannot be made.
bool SeedFromNewGuids(TMersenneTwister& generator);

} // namespace KS50
