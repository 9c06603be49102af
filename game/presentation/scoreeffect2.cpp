#include "game/presentation/scoreeffect2.h"

#include <algorithm>

namespace {
constexpr float kRise = 0.5f, kHoldTime = 0.4f, kFadeStep = 0.04f;
} // namespace

TScoreEffect2::TScoreEffect2(const ScoreRecord& record)
    : value(record.value), x(float(record.x)), y(float(record.y)) {}

bool TScoreEffect2::Update(float dt) {
    if (finished) return true;
    y -= kRise;
    elapsed += dt;
    if (elapsed >= kHoldTime) fadeStep = kFadeStep;
    alpha = std::max(0.0f, alpha - fadeStep);
    finished = alpha == 0.0f;
    return finished;
}
