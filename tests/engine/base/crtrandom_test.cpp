/*
 * Checks the generator that follows the C runtime's rand. The tests cover its known sequences for
 * seeds 1 and 0 and show that an unseeded generator matches seed 1. They also check that results
 * stay within 0 to kMax, that reseeding restarts the sequence, that the process-wide pair follows
 * its seed, and how a startup seed comes from milliseconds.
 */
#include "engine/base/crtrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using KS50::TCrtRandom;

// The well-known first values of the C runtime's generator for seed 1 (also
// what an unseeded generator gives) and seed 0.
TEST(TCrtRandom, KnownSequences) {
    struct Case {
        uint32_t seed;
        int32_t expected[5];
    };
    const Case cases[] = {
        {1u, {41, 18467, 6334, 26500, 19169}},
        {0u, {38, 7719, 21238, 2437, 8855}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        TCrtRandom generator(c.seed);
        for (int32_t value : c.expected)
            EXPECT_EQ(generator.Next(), value);
    }
    TCrtRandom unseeded;
    EXPECT_EQ(unseeded.Next(), 41);
}

// 200,000 draws from one seed must include both 0 and 32767, and no draw may fall outside that
// range.
TEST(TCrtRandom, ResultsStayWithinFifteenBits) {
    TCrtRandom generator(0xFFFFFFFFu);
    int32_t highest = 0;
    int32_t lowest = TCrtRandom::kMax;
    for (int i = 0; i < 200000; ++i) {
        const int32_t value = generator.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, TCrtRandom::kMax);
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
    }
    EXPECT_EQ(TCrtRandom::kMax, 32767);
    EXPECT_EQ(highest, 32767); // the whole range is reached
    EXPECT_EQ(lowest, 0);
}

TEST(TCrtRandom, ReseedingRestarts) {
    TCrtRandom generator(12345);
    const int32_t first = generator.Next();
    generator.Next();
    generator.Seed(12345);
    EXPECT_EQ(generator.Next(), first);
}

// The process-wide generator is shared state, so the test seeds it itself before each expected
// value.
TEST(TCrtRandom, ProcessWideGeneratorFollowsItsSeed) {
    KS50::SeedRand(1);
    EXPECT_EQ(KS50::Rand(), 41);
    EXPECT_EQ(KS50::Rand(), 18467);
    KS50::SeedRand(1);
    EXPECT_EQ(KS50::Rand(), 41);
}

// The expected seeds fit the milliseconds times 8627, wrapped to 32 bits, then taken modulo
// 104729. Zero milliseconds therefore gives seed 0.
TEST(TCrtRandom, StartupSeedWrapsBeforeTheModulo) {
    struct Case {
        uint32_t milliseconds;
        uint32_t expected;
    };
    const Case cases[] = {
        {0u, 0u},
        {12345u, 95651u},      // no wrap: 106500315 mod 104729
        {1000000u, 96071u},    // 8627000000 wraps to 37065408 first
        {0xFFFFFFFFu, 22379u}, // -8627 as unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(KS50::StartupRandSeed(c.milliseconds), c.expected);
    }
}
