/*
 * Builds an arc path and a mover for each target. Each update advances the movers, adds one spark
 * per mover, reports new arrivals and fades the sparks until none are left.
 */
#include "effectremover.h"

#include <algorithm>
#include <cmath>

#include "game/presentation/motionpath.h"
#include "game/presentation/moveobj.h"
#include "game/presentation/sparkles.h"

namespace {

// Speed in path lengths a second: every strike takes 1.25 s.
constexpr float kSpeedPerLength = 0.8f;

} // namespace

EffectRemover::EffectRemover(const std::vector<RemoverTarget>& targets, int32_t x0, int32_t y0,
                             EffectRemoverListener* listener, int32_t id)
    : id(id), listener(listener), targets(targets), arrivedBits(targets.size(), false) {
    for (size_t i = 0; i < targets.size(); ++i) {
        const RemoverTarget& target = targets[i];
        const float d =
            std::hypot(static_cast<float>(target.x - x0), static_cast<float>(target.y - y0));
        // Even indices bend one way and odd ones the other, by a sixth of the distance: a target
        // 300 px away bends by 50.
        const float side = i % 2 == 1 ? 1.0f : -1.0f;
        paths.push_back(MakeArcPath(x0, y0, target.x, target.y, side * d / 6.0f));
        auto mover = std::make_unique<MoveObj_t>(paths.back().get(), 0.0f);
        mover->speed = kSpeedPerLength * paths.back()->length;
        mover->Reset();
        movers.push_back(std::move(mover));
    }
}

EffectRemover::~EffectRemover() = default;

bool EffectRemover::Update(float dt) {
    if (finished) return true;
    for (const auto& mover : movers)
        mover->Update(dt);
    if (!moversDone) {
        for (size_t i = 0; i < movers.size(); ++i)
            sparks.push_back(MakeLightningSpark(*movers[i], i));
        // With no targets, no sparks are ever added, so the first update finishes and notifies the
        // listener.
        if (movers.empty())
            moversDone = true;
        else
            StrikeArrivals();
    }
    UpdateParticles(sparks, dt);
    finished = moversDone && sparks.empty();
    if (finished && listener) listener->OnRemoverFinished(id);
    return finished;
}

void EffectRemover::Draw() {
    DrawParticles(sparks);
}

void EffectRemover::StrikeArrivals() {
    for (size_t j = 0; j < movers.size(); ++j) {
        // arrivedBits keeps each strike to one report, since a mover stays arrived on later
        // updates.
        if (!movers[j]->IsArrived() || arrivedBits[j]) continue;
        arrivedBits[j] = true;
        if (listener) listener->OnRemoverStrike(this, static_cast<int32_t>(j), id);
    }
    // Sparks are still added on the update in which the last mover arrives, then no more after it.
    moversDone = std::all_of(movers.begin(), movers.end(),
                             [](const auto& mover) { return mover->IsArrived(); });
}
