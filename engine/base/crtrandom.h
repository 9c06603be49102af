#pragma once
// The C-runtime-style generator behind the game's deals and shuffles: a linear
// congruential generator with 15-bit results (0 to 32767), seeded once at
// start-up. It is the engine's own, so every platform draws the same numbers
// from the same seed; the C library's rand has another range and sequence.

#include <cstdint>

namespace KS50 {

class TCrtRandom {
public:
    static constexpr int32_t kMax = 0x7FFF;

    // A generator never seeded behaves as one seeded with 1.
    explicit TCrtRandom(uint32_t seed = 1) : m_state(seed) {}

    void Seed(uint32_t seed) { m_state = seed; }
    // The next value, 0 to kMax.
    int32_t Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int32_t>((m_state >> 16) & kMax);
    }

private:
    uint32_t m_state;
};

// The process-wide generator (main thread only, no lock), as `srand` and `rand`.
void SeedRand(uint32_t seed);
int32_t Rand();
// The start-up seed: (milliseconds x 8627) mod 104729 in unsigned 32-bit
// arithmetic, so the product wraps first.
constexpr uint32_t StartupRandSeed(uint32_t milliseconds) {
    return milliseconds * 8627u % 104729u;
}

} // namespace KS50
