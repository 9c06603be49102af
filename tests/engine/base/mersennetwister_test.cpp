/*
 * Checks TMersenneTwister against std::mt19937 and against fixed expected outputs, for single-word
 * seeding, key-array seeding and default construction. It also checks the float and 53-bit real
 * conversions built on the generator's 32-bit words. Each test starts from a fresh generator, so
 * draw numbers count from its seeding. Draws are placed around the 624-word state boundaries,
 * where regeneration of the state begins.
 */
#include "engine/base/mersennetwister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using KS50::TMersenneTwister;
using KS50::UnitFloat;

namespace {

// Output number `n` (1-based) after the generator's current state.
uint32_t Draw(TMersenneTwister& generator, int n) {
    // With n of zero or less the loop never runs and 0 comes back instead of an output; every
    // caller here passes at least 1.
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = generator.Next();
    return value;
}

// key[i] = i * 0x9E3779B9 + 1: a long key whose words all differ.
std::vector<uint32_t> LongKey(int count) {
    std::vector<uint32_t> key(count);
    for (int i = 0; i < count; ++i)
        key[i] = static_cast<uint32_t>(i) * 0x9E3779B9u + 1u;
    return key;
}

} // namespace

TEST(TMersenneTwister, SeedMatchesReferenceFirstOutput) {
    TMersenneTwister generator;
    generator.Seed(5489);
    // 5489 is the standard default seed of std::mt19937, and this is that generator's first
    // output.
    EXPECT_EQ(generator.Next(), 3499211612u);
}

// std::mt19937 is the same generator seeded by init_genrand: an independent
// check over several regenerations of the state.
TEST(TMersenneTwister, SeedMatchesStandardLibraryAcrossRegenerations) {
    // The seeds cover zero, the generator's default seed, another small seed and both ends of the
    // high bit, including the all-ones word.
    const uint32_t seeds[] = {0u, 1u, 5489u, 19650218u, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        TMersenneTwister generator;
        generator.Seed(seed);
        std::mt19937 reference(seed);
        // Three full states plus five draws, so the comparison runs past the third regeneration.
        for (int i = 0; i < 3 * TMersenneTwister::kStateSize + 5; ++i) {
            // ASSERT stops at the first mismatch so one bad word does not flood the log with the
            // rest of the sequence.
            ASSERT_EQ(generator.Next(), reference()) << "draw " << i + 1;
        }
    }
}

// Draw 625 after seeding is the first word of the second regeneration; an
// off-by-one in the index shows there.
TEST(TMersenneTwister, SecondRegenerationAtDraw625) {
    // The reference sequence is drawn once; index draw - 1 turns the 1-based draw number into a
    // vector position.
    std::mt19937 reference(5489);
    std::vector<uint32_t> outputs(1300);
    for (uint32_t& value : outputs)
        value = reference();
    // 623, 624 and 625 straddle the first regeneration, and 1248 and 1249 straddle the second (2 x
    // 624).
    const int draws[] = {1, 623, 624, 625, 626, 1248, 1249};
    for (int draw : draws) {
        SCOPED_TRACE(draw);
        TMersenneTwister generator;
        generator.Seed(5489);
        // A new generator for each draw keeps the count from seeding, since Draw advances the
        // generator it is given.
        EXPECT_EQ(Draw(generator, draw), outputs[draw - 1]);
    }
}

TEST(TMersenneTwister, SeedByArrayMatchesReference) {
    struct Case {
        const char* name;
        std::vector<uint32_t> key;
        int draw;
        uint32_t expected;
    };
    // Later draws (624, 625, 1000) check that the key-seeded state also regenerates correctly.
    const std::vector<uint32_t> reference = {0x123, 0x234, 0x345, 0x456};
    const Case cases[] = {
        {"reference key", reference, 1, 1067595299u},
        {"reference key", reference, 2, 955945823u},
        {"reference key", reference, 3, 477289528u},
        {"reference key", reference, 4, 4107218783u},
        {"reference key", reference, 5, 4228976476u},
        {"reference key", reference, 624, 144400272u},
        {"reference key", reference, 625, 3768408841u},
        {"reference key", reference, 1000, 3460025646u},
        {"one zero word", {0u}, 1, 3626764237u},
        {"one zero word", {0u}, 2, 1654615998u},
        {"empty key seeds as {0}", {}, 1, 3626764237u},
        {"one full word", {0xFFFFFFFFu}, 1, 2728839433u},
        {"key of 624 words", LongKey(624), 1, 328835326u},
        {"key of 624 words", LongKey(624), 625, 1539347432u},
        {"key of 625 words", LongKey(625), 1, 3706417946u},
        {"key of 625 words", LongKey(625), 625, 2856583154u},
        {"key longer than the state", LongKey(700), 1, 1463914512u},
        {"key longer than the state", LongKey(700), 625, 1287967708u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", draw " << c.draw);
        TMersenneTwister generator;
        // The size is narrowed to int32_t to match SeedByArray's length parameter.
        generator.SeedByArray(c.key.data(), static_cast<int32_t>(c.key.size()));
        EXPECT_EQ(Draw(generator, c.draw), c.expected);
    }
}

TEST(TMersenneTwister, ConstructionSeedsWithDefaultKey) {
    struct Case {
        int draw;
        uint32_t expected;
    };
    // Draw 1 equals the first output after SeedByArray with the key in
    // ReseedingRestartsTheSequence, so construction seeds from that key.
    const Case cases[] = {{1, 3734551226u},   {2, 2527198112u},   {3, 2434004870u},
                          {4, 2988870278u},   {5, 16261114u},     {624, 550489985u},
                          {625, 2046276891u}, {626, 2628304714u}, {1000, 2796298180u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        TMersenneTwister generator;
        EXPECT_EQ(Draw(generator, c.draw), c.expected);
    }
}

TEST(TMersenneTwister, ReseedingRestartsTheSequence) {
    const uint32_t key[] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};
    TMersenneTwister generator;
    // 700 draws move the generator past one regeneration first, so reseeding must replace the
    // whole state and reset the index.
    Draw(generator, 700);
    generator.SeedByArray(key, 4);
    // Same as draw 1 of a freshly constructed generator.
    EXPECT_EQ(generator.Next(), 3734551226u);
    generator.Seed(5489);
    EXPECT_EQ(generator.Next(), 3499211612u);
}

TEST(TMersenneTwister, NextReal53MatchesReferenceRes53) {
    TMersenneTwister generator;
    // Exact equality is intended: the results must match bit for bit, not merely come close.
    EXPECT_EQ(generator.NextReal53(), 0.869517964038321);
    EXPECT_EQ(generator.NextReal53(), 0.5667109243266328);
    EXPECT_EQ(generator.NextReal53(), 0.0037860845085493366);
}

TEST(TMersenneTwister, NextFloatIsUnitFloatOfNextOutput) {
    TMersenneTwister drawn;
    TMersenneTwister words;
    // Both generators start from the same default state, so staying in step over 1000 calls shows
    // NextFloat uses one word per call and converts it with UnitFloat.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(drawn.NextFloat(), UnitFloat(words.Next()));
}

TEST(UnitFloat, EdgeWords) {
    struct Case {
        uint32_t word;
        float expected;
    };
    // The largest float below 1.0f, the value UnitFloat must give for the highest words.
    const float belowOne = std::nextafter(1.0f, 0.0f);
    const Case cases[] = {
        {0u, 0.0f},
        {1u, 2.3283064365386963e-10f},
        {0x80000000u, 0.5f},
        // Float arithmetic or 2^-32 would round these to 1.0f.
        {0xFFFFFFC0u, belowOne},
        {0xFFFFFFFFu, belowOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(UnitFloat(c.word), c.expected);
    }
}

TEST(UnitFloat, TopWordsStayBelowOne) {
    // The loop ends when word wraps from 0xFFFFFFFF to 0, so it covers the top 65536 words.
    for (uint32_t word = 0xFFFF0000u; word != 0; ++word)
        ASSERT_LT(UnitFloat(word), 1.0f) << word;
}
