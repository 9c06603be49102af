/*
 * Winds the clock back kPairBonus per removed pair and reports time up at kTimeLimit.
 */
#include "layoutoneminute.h"

void LayoutOneMinute_t::OnPairRemoved(int32_t, int32_t) {
    clock -= kPairBonus;
    if (clock < 0.0f) clock = 0.0f;
}

bool LayoutOneMinute_t::TimeIsUp() {
    return double(clock) >= kTimeLimit;
}
