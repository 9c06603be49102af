/*
 * Flies a picture along an arc with a mover, trails sparkles every other update until it lands,
 * then waits for the sparkles to fade before finishing.
 */
#include "effectsinus.h"

#include <cmath>

#include "game/presentation/motionpath.h"
#include "game/presentation/sparkles.h"
#include "game/scenes/objectsmanager.h"
#include "game/layout/tilecell.h"

namespace {

// Speed in path lengths a second: every flight takes 0.5 s.
constexpr float kSpeedPerLength = 2.0f;
constexpr int32_t kSparklesPerSpawn = 6;

std::unique_ptr<MotionPath> SwapArc(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const float d = std::hypot(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    // The arc bows by a third of the straight distance: points 150 px apart give a bow of 50.
    return MakeArcPath(x0, y0, x1, y1, d / 3.0f);
}

} // namespace

EffectSinus::EffectSinus(int32_t id, SwapListener* listener, int32_t x0, int32_t y0, int32_t x1,
                         int32_t y1)
    : id(id), listener(listener), path(SwapArc(x0, y0, x1, y1)), mover(path.get(), 0.0f) {
    speed = kSpeedPerLength * path->length;
    mover.speed = speed;
    // Equal points give a zero speed, so the effect is marked finished and Update returns before
    // anyone is notified.
    finished = x0 == x1 && y0 == y1;
}

EffectSinus::~EffectSinus() = default;

bool EffectSinus::Update(float dt) {
    if (finished) return true;
    // Here finished holds only the mover's arrival; it is recomputed below from arrived and the
    // sparkles.
    finished = mover.Update(dt);
    if (finished && !arrived) {
        arrived = true;
        if (listener) listener->OnSwapArrived(id);
    }
    ++counter;
    UpdateParticles(sparkles, dt);
    // Sparkles are added only while flying, six on every second update.
    if (!arrived && counter % 2 == 0) {
        for (int32_t n = 0; n < kSparklesPerSpawn; ++n)
            sparkles.push_back(MakeSwapSparkle(mover));
    }
    finished = arrived && sparkles.empty();
    return finished;
}

void EffectSinus::Draw() {
    if (finished) return;
    if (!arrived) {
        image.SetPositionF(mover.x, mover.y, true);
        image.Draw(1.0f);
    }
    DrawParticles(sparkles);
}

void AddSwapFlights(ObjectsManager& list, const TileCell& first, const TileCell& second,
                    SwapListener* listener) {
    auto* there = new EffectSinus(0, nullptr, CentreX(first), CentreY(first), CentreX(second),
                                  CentreY(second));
    auto* back = new EffectSinus(1, listener, CentreX(second), CentreY(second), CentreX(first),
                                 CentreY(first));
    // Each flight shows the picture of the tile it starts from; a tile without a picture leaves
    // that flight's image unset.
    if (first.image) there->image.SetTexture(first.image->GetTexture());
    if (second.image) back->image.SetTexture(second.image->GetTexture());
    list.Add(there, 0);
    list.Add(back, 0);
}
