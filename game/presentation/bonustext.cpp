#include "game/presentation/bonustext.h"

namespace {
constexpr float kFadeTime = 0.3f, kHoldTime = 0.7f, kRiseSpeed = 5.0f;
} // namespace

TBonusText::TBonusText(int32_t shown, int32_t atX, int32_t atY)
    : value(shown), x(float(atX)), y(float(atY)) {
    alpha.Start(0.0f, 1.0f, kFadeTime, true);
}

bool TBonusText::Update(float dt) {
    if (phase == kFadingIn && alpha.Advance(dt)) {
        phase = kHolding;
        hold.Start(1.0f, 0.0f, kHoldTime, true);
    } else if (phase == kHolding && hold.Advance(dt)) {
        phase = kRising;
        alpha.Start(1.0f, 0.0f, kFadeTime, true);
    } else if (phase == kRising) {
        y -= kRiseSpeed * dt;
        finished = alpha.Advance(dt);
    }
    return finished;
}
