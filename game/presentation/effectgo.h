#pragma once
// A full-screen text banner: its picture fades in, holds, waits, then grows
// a little while it fades out, and tells its listener when it is gone.

#include <cstdint>
#include <string>

#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class EffectGo;

class EffectGoListener {
public:
    virtual void OnEffectGoFinished(EffectGo* effect) { (void)effect; }
    virtual void OnEffectGoMiddle(EffectGo* effect) { (void)effect; }

protected:
    ~EffectGoListener() = default;
};

class EffectGo : public DrawObject {
public:
    // The picture is centred on (x, y).
    EffectGo(const std::string& textureName, int32_t x, int32_t y, float holdTime,
             EffectGoListener* listener, int32_t id, float fadeOutTime);

    bool Update(float dt) override;
    void Draw() override;
    int32_t GetId() const { return id; }

    StaticImage image;
    float x, y;
    TTween scaleTween, alphaTween;
    int32_t phase = 0;
    float elapsed = 0.0f;
    float holdTime, fadeOutTime;
    float growTarget = 1.1f, growTime = 0.75f;
    int32_t id;
    EffectGoListener* listener;
};
