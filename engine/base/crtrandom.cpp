/*
 * Backs SeedRand and Rand with one TCrtRandom shared across the process.
 */
#include "crtrandom.h"

namespace KS50 {

namespace {
TCrtRandom g_processRandom;
} // namespace

void SeedRand(uint32_t seed) {
    g_processRandom.Seed(seed);
}

int32_t Rand() {
    return g_processRandom.Next();
}

} // namespace KS50
