#pragma once
// The game's one shuffle: for k from 1 to n - 1, element k swaps with element
// r mod (k + 1), r drawn from the engine's 15-bit generator and widened by 15
// bits at a time while its range is below k + 1.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/crtrandom.h"

template <typename T> void StandardShuffle(std::vector<T>& list) {
    for (size_t k = 1; k < list.size(); ++k) {
        uint64_t r = static_cast<uint64_t>(KS50::Rand() & KS50::TCrtRandom::kMax);
        uint64_t largest = KS50::TCrtRandom::kMax;
        while (largest < k + 1) {
            r = (r << 15) | static_cast<uint64_t>(KS50::Rand() & KS50::TCrtRandom::kMax);
            largest = (largest << 15) | KS50::TCrtRandom::kMax;
        }
        const size_t other = static_cast<size_t>(r % (k + 1));
        if (other != k) std::swap(list[k], list[other]);
    }
}
