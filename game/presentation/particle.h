#pragma once
// A small sprite that drifts, falls and fades by a fixed step on every update,
// whatever the frame time, optionally animated through a row of frames of
// its sheet. The sparks of the lightning and the sparkles of the swap.

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"

class Particle : public DrawObject {
public:
    // Frames of fw × fh pixels side by side from (sx, sy) of the named
    // picture; fw 0 draws the whole picture.
    Particle(float vx, float vy, float ay, const std::string& textureName, int32_t sx, int32_t sy,
             int32_t fw, int32_t fh);

    // One step (dt is not used); true once faded out.
    bool Update(float dt) override;
    bool IsFinished() override { return alpha <= 0.0f; }
    // Nothing once faded out.
    void Draw() override;

    float vx = 0.0f, vy = 0.0f, ay = 0.0f;
    float x = 0.0f, y = 0.0f;
    float fade = 0.1f;
    float alpha = 1.0f;
    int32_t frame = 0;
    int32_t framePeriod = 2;
    // 0: no animation.
    int32_t frameCount = 0;
    int32_t counter = 0;
    StaticImage image;
    KS50::TColor32 colour{255, 255, 255, 255};
    float scale = 1.0f;
    bool additive = true;
    int32_t sx = 0, sy = 0, fw = 0, fh = 0;
    bool centred = false;
};
