#pragma once
// A number that appears, holds and rises away. For now it keeps its timing
// and position and draws nothing.

#include <cstdint>

#include "game/presentation/drawobject.h"
#include "game/ui/tween.h"

class TBonusText : public DrawObject {
public:
    static constexpr int32_t kFadingIn = 0, kHolding = 1, kRising = 2;

    TBonusText(int32_t value, int32_t x, int32_t y);

    bool Update(float dt) override;

    int32_t value;
    float x, y;
    int32_t phase = kFadingIn;
    TTween alpha, hold;
};
