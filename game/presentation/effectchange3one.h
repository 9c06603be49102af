#pragma once
// Coloured rings that grow and fade over a tile or a map point. With the
// cycle limit 1 the effect ends when its first ring has grown; with -1 it
// pulses until its owner deletes it.

#include <cstdint>

#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class EffectChange3One : public DrawObject {
public:
    static constexpr int32_t kEndless = -1;

    // At (x + dx, y + dy); the first ring starts at once.
    EffectChange3One(int32_t x, int32_t y, int32_t dx, int32_t dy, float targetScale,
                     float ringTime);

    // A new ring of a random colour, growing from a random small scale to the
    // target over the ring time and a random tenth of a second more, while it
    // fades over the ring time.
    void Start() override;
    bool Update(float dt) override;
    // Nothing once finished.
    void Draw() override;

    float x, y;
    float targetScale;
    float ringTime;
    int32_t cycleLimit = 1;
    int32_t cycleCount = 0;
    bool additive = true;
    float elapsed = 0.0f;
    StaticImage image;
    TTween scale;
    TTween alpha;
    // The owner's own mark, to find its rings again; -1 when it has none.
    int32_t tag = -1;
};
