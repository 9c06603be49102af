/*
 * Raises a score text and fades it out: each update subtracts a fixed step from y, and once the
 * accumulated time reaches the hold time, alpha drops by a fixed amount per call.
 */
#include "scoreeffect2.h"

#include <algorithm>

#include "game/presentation/bonustext.h"
#include "game/ui/simpletextimage.h"

namespace {
constexpr float kRisePerCall = 0.5f;
constexpr float kHoldTime = 0.4f, kFadePerCall = 0.04f;
} // namespace

TScoreEffect2::TScoreEffect2(const ScoreRecord& score)
    : text(MakeValueText("numbers", score.value)), x(float(score.x)), y(float(score.y)),
      value(score.value) {}

TScoreEffect2::~TScoreEffect2() = default;

bool TScoreEffect2::Update(float dt) {
    if (finished) return true;
    y -= kRisePerCall;
    elapsed += dt;
    if (elapsed >= kHoldTime) fadeStep = kFadePerCall;
    alpha = std::max(0.0f, alpha - fadeStep);
    // alpha is clamped at 0, so the exact equality test does end the effect.
    finished = alpha == 0.0f;
    return finished;
}

void TScoreEffect2::Draw() {
    if (finished) return;
    text->SetAlpha(alpha);
    text->SetPosition(static_cast<int>(x), static_cast<int>(y));
    text->Draw();
}
