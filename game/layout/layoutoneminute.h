#pragma once
// The one-minute game: the plain game against a one-minute clock that every
// removed pair winds back by three seconds.

#include "game/layout/layout.h"

class LayoutOneMinute_t : public Layout_t {
public:
    static constexpr double kTimeLimit = 60.0;
    static constexpr float kPairBonus = 3.0f; // seconds

    // Never below 0. Removals by the remover bonus do not come here.
    void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) override;
    // A clock of exactly 60 s is time up.
    bool TimeIsUp() override;
};
