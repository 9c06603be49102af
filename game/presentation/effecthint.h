#pragma once
// The ring of glowing dots that circles a hinted scene object: six dots are
// added on each of the first 20 updates, each fading out over 2.5 s as it
// orbits the centre.

#include <cstdint>

#include "game/presentation/drawobject.h"
#include "game/scenes/objectsmanager.h"
#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class TObject;

// One dot orbiting (cx, cy) at a radius of R × √2, one radian a second.
class RollingParticle : public DrawObject {
public:
    static constexpr float kLife = 2.5f, kScale = 0.3f;

    // The start angle in radians.
    RollingParticle(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t radius, float startAngle);

    bool Update(float dt) override;
    void Draw() override;

    StaticImage image;
    int32_t x, y;
    int32_t cx, cy;
    int32_t radius;
    float angle;
    float elapsed = 0.0f;
    TTween alphaTween;
};

class EffectHint : public DrawObject {
public:
    static constexpr int32_t kSpawnUpdates = 20, kRadius = 50, kDotsPerSpawn = 6;

    EffectHint(int32_t cx, int32_t cy, TObject* target);

    // Finished once every dot has faded.
    bool Update(float dt) override;
    void Draw() override;

    ObjectsManager particles;
    int32_t cx, cy;
    int32_t spawnCounter = kSpawnUpdates;
    int32_t radius = kRadius;
    TObject* target;
};
