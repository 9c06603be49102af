/*
 * Generates 32-bit pseudo-random words with the Mersenne Twister recurrence over a kStateSize-word
 * state, and builds float and 53-bit double values from them. Seed fills the state from one word;
 * SeedByArray starts from Seed and mixes in a key array. The constructor seeds with a fixed key,
 * so every default-built generator gives the same sequence. Both seeding paths leave m_index at
 * kN, so the first Next calls Regenerate to twist the whole state; Next then tempers one word per
 * call until the index reaches kN again.
 */
#include "mersennetwister.h"

#include <algorithm>
#include <iterator>

namespace KS50 {

namespace {

constexpr int32_t kN = TMersenneTwister::kStateSize;
constexpr int32_t kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
// The index of a generator that has never been seeded.
constexpr int32_t kNeverSeeded = kN + 1;
constexpr uint32_t kDefaultKey[] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
    // The top bit of one word joined to the low 31 bits of the next.
    const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

} // namespace

TMersenneTwister::TMersenneTwister() : m_state{}, m_index(kNeverSeeded) {
    SeedByArray(kDefaultKey, static_cast<int32_t>(std::size(kDefaultKey)));
}

void TMersenneTwister::Seed(uint32_t seed) {
    m_state[0] = seed;
    for (int32_t i = 1; i < kN; ++i) {
        const uint32_t previous = m_state[i - 1];
        // Each word depends only on the one before it, plus its index.
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    m_index = kN;
}

void TMersenneTwister::SeedByArray(const uint32_t* key, int32_t count) {
    Seed(19650218u);
    int32_t i = 1;
    int32_t j = 0;
    // At least kN rounds, and more when the key is longer, so every key word is mixed in at least
    // once.
    for (int32_t k = std::max(kN, count); k > 0; --k) {
        const uint32_t previous = m_state[i - 1];
        // A key of count 0 mixes in zeros; j then stays 0.
        const uint32_t word = count > 0 ? key[j] : 0u;
        m_state[i] = (m_state[i] ^ ((previous ^ (previous >> 30)) * 1664525u)) + word +
                     static_cast<uint32_t>(j);
        if (++i >= kN) {
            // On wrapping, word 0 takes the last word, so the mixing carries around the state.
            m_state[0] = m_state[kN - 1];
            i = 1;
        }
        if (++j >= count) j = 0;
    }
    for (int32_t k = kN - 1; k > 0; --k) {
        const uint32_t previous = m_state[i - 1];
        m_state[i] =
            (m_state[i] ^ ((previous ^ (previous >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        if (++i >= kN) {
            m_state[0] = m_state[kN - 1];
            i = 1;
        }
    }
    // Non-zero initial state whatever the key.
    m_state[0] = 0x80000000u;
}

uint32_t TMersenneTwister::Next() {
    // Regenerate runs once every kN calls.
    if (m_index >= kN) Regenerate();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float TMersenneTwister::NextFloat() {
    return UnitFloat(Next());
}

double TMersenneTwister::NextReal53() {
    // a keeps 27 bits and b keeps 26; a x 2^26 + b is a 53-bit integer, and the scale maps it into
    // [0, 1).
    const uint32_t a = Next() >> 5;
    const uint32_t b = Next() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

void TMersenneTwister::Regenerate() {
    int32_t i = 0;
    for (; i < kN - kM; ++i)
        m_state[i] = Twist(m_state[i], m_state[i + 1], m_state[i + kM]);
    // Here i + kM passes the end, so the far word wraps to the start, which this pass has already
    // regenerated.
    for (; i < kN - 1; ++i)
        m_state[i] = Twist(m_state[i], m_state[i + 1], m_state[i + kM - kN]);
    m_state[kN - 1] = Twist(m_state[kN - 1], m_state[0], m_state[kM - 1]);
    m_index = 0;
}

float UnitFloat(uint32_t word) {
    // The product is taken in double; only the result is rounded to float.
    return static_cast<float>(word * 2.3283063671497593e-10);
}

} // namespace KS50
