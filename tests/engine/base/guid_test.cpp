#include "engine/base/guid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>

#include "engine/base/mersennetwister.h"

using KS50::CreateGuid;
using KS50::TGuid;
using KS50::TMersenneTwister;

namespace {

std::tuple<uint32_t, uint32_t, uint32_t, uint32_t> Key(const TGuid& guid) {
    return {guid.words[0], guid.words[1], guid.words[2], guid.words[3]};
}

} // namespace

TEST(CreateGuid, CarriesVersionFourAndTheStandardVariant) {
    for (int i = 0; i < 100; ++i) {
        TGuid guid;
        ASSERT_TRUE(CreateGuid(guid));
        // Data3's top nibble sits in the top nibble of the second word.
        EXPECT_EQ(guid.words[1] >> 28, 4u);
        // Data4's first byte is the low byte of the third word: binary 10xxxxxx.
        EXPECT_EQ(guid.words[2] & 0xC0u, 0x80u);
    }
}

TEST(CreateGuid, EveryGuidIsNew) {
    std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> seen;
    for (int i = 0; i < 1000; ++i) {
        TGuid guid;
        ASSERT_TRUE(CreateGuid(guid));
        EXPECT_TRUE(seen.insert(Key(guid)).second);
    }
}

// Two start-ups seed from different GUIDs, so they draw different sequences,
// and neither is the default-key sequence.
TEST(SeedFromNewGuids, EachSeedingGivesADifferentSequence) {
    TMersenneTwister first;
    TMersenneTwister second;
    TMersenneTwister defaultKey;
    ASSERT_TRUE(KS50::SeedFromNewGuids(first));
    ASSERT_TRUE(KS50::SeedFromNewGuids(second));
    int sameAsSecond = 0;
    int sameAsDefault = 0;
    for (int i = 0; i < 8; ++i) {
        const uint32_t value = first.Next();
        sameAsSecond += value == second.Next() ? 1 : 0;
        sameAsDefault += value == defaultKey.Next() ? 1 : 0;
    }
    EXPECT_LT(sameAsSecond, 8);
    EXPECT_LT(sameAsDefault, 8);
}
