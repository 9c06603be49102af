#pragma once
// The marker that spins over a hinted tile for five seconds.

#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"

class MahjongHintEffect : public DrawObject {
public:
    static constexpr float kLife = 5.0f;

    // Centred on (x, y).
    MahjongHintEffect(float x, float y);

    bool Update(float dt) override;
    void Draw() override;

    StaticImage image;
    float elapsed = 0.0f;
};
