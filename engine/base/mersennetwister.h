#pragma once
// The engine's random numbers: the 32-bit Mersenne Twister MT19937 of Matsumoto
// and Nishimura, word for word equal to the reference implementation, and the
// draws derived from its output.

#include <cstdint>

namespace KS50 {

class TMersenneTwister {
public:
    static constexpr int32_t kStateSize = 624;

    // Seeded with the default key, so the generator can be drawn from at once.
    TMersenneTwister();

    // The reference init_genrand; the next draw regenerates the state.
    void Seed(uint32_t seed);
    // The reference init_by_array over `count` key words; an empty key seeds as
    // the key {0}.
    void SeedByArray(const uint32_t* key, int32_t count);
    // The next 32-bit output (the reference genrand_int32).
    uint32_t Next();

    // One draw as a float in 0 to 1, 1 excluded (UnitFloat).
    float NextFloat();
    // A double in 0 to 1, 1 excluded, with 53 bits from two draws.
    double NextReal53();

private:
    void Regenerate();

    uint32_t m_state[kStateSize];
    // Next word to temper; kStateSize or more regenerates the state first.
    int32_t m_index;
};

// A 32-bit output times 2.3283063671497593e-10, rounded to float. The factor is
// a little below 2^-32, so that even the largest output stays below 1.0f.
float UnitFloat(uint32_t word);

} // namespace KS50
