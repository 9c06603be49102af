#pragma once
// An image whose alpha fades by a tween after a start delay, once or back and
// forth.

#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class AlphaStaticImageListener {
public:
    virtual ~AlphaStaticImageListener() = default;
    // The start delay has run out; the fade begins with the next update.
    virtual void OnDelayOver() = 0;
};

class AlphaStaticImage : public StaticImage {
public:
    static constexpr int kModeOnce = 0, kModeBackAndForth = 1;

    AlphaStaticImage();

    // Stops any fade at a (plain mode).
    void SetAlpha(float a);
    // Fades from one value to the other; the mode stays.
    void Fade(float from, float to, float seconds);
    // Counts the delay down, then advances the fade; true once it has finished.
    bool Update(float dt);

    AlphaStaticImageListener* listener = nullptr;
    float delay = 0.0f;
    TTween alphaTween;
    int mode = kModeOnce;
};
