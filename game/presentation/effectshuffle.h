#pragma once
// The swirl over a tile while the layout shuffles: it spins, swells and
// shrinks again. Halfway it raises its midpoint flag, at which the layout
// deals the faces anew while the swirl hides them.

#include "game/presentation/drawobject.h"
#include "game/presentation/flashvalue.h"
#include "game/objects/staticimage.h"

class EffectShuffle : public DrawObject {
public:
    // Centred on (x, y).
    EffectShuffle(float x, float y);

    bool Update(float dt) override;
    void Draw() override;

    StaticImage image;
    float halfTime = 1.0f;
    // The owner moves it to twice the half time once it has seen the midpoint.
    float elapsed = 0.0f;
    bool midpoint = false;
    FlashValue scale;
};
